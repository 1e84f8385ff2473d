#pragma once

// Helpers of the skin parser tests: handlers made of lambdas, a recorder
// that writes every start and end it receives (with its depth and sorted
// attributes), the messages of a log by kind, and a temporary folder whose
// name holds a space, for files written by the tests themselves.

#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZarvoTest
{

using Zarvo::Containers::IConstNamedAttributes;
using Zarvo::CoreUtilities::CMemMessageLog;
using Zarvo::SkinEngine::CSkinParser;

// The folder of the fixture files; the root folder of the skins has a space
// in its name.
inline std::string FixturePath(const std::string& relative)
{
    return std::string(ZARVO_SKINPARSER_FIXTURES) + "/skin root/" + relative;
}

class CLambdaStartHandler : public Zarvo::SkinEngine::IStartElementHandler
{
public:
    explicit CLambdaStartHandler(std::function<bool(const IConstNamedAttributes&)> action,
                                 int* deletions = nullptr)
        : m_action(std::move(action)), m_pDeletions(deletions)
    {
    }
    ~CLambdaStartHandler() override
    {
        if (m_pDeletions != nullptr)
            ++*m_pDeletions;
    }
    bool Execute(const IConstNamedAttributes& attributes) override { return m_action(attributes); }

private:
    std::function<bool(const IConstNamedAttributes&)> m_action;
    int* m_pDeletions;
};

class CLambdaEndHandler : public Zarvo::SkinEngine::IEndElementHandler
{
public:
    explicit CLambdaEndHandler(std::function<bool()> action) : m_action(std::move(action)) {}
    bool Execute() override { return m_action(); }

private:
    std::function<bool()> m_action;
};

// "a=1 b=2": the attributes sorted by name.
inline std::string DescribeAttributes(const IConstNamedAttributes& attributes)
{
    std::map<std::string, std::string> sorted;
    std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> names(
        attributes.CreateNamesIterator());
    std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> values(
        attributes.CreateValuesIterator());
    for (names->First(), values->First(); !names->IsEnd(); names->Next(), values->Next())
        sorted[names->Get()] = values->Get();
    std::string text;
    for (const auto& pair : sorted)
        text += (text.empty() ? "" : " ") + pair.first + "=" + pair.second;
    return text;
}

// Registers start and end handlers for the given names and writes each call
// as "<depth> <NAME attributes>" or "<depth> </NAME>", the depth counting
// the recorded elements open around it (the element itself included).
class CRecorder
{
public:
    void Register(CSkinParser& parser, const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
        {
            parser.RegisterElementHandler(
                name.c_str(), new CLambdaStartHandler(
                                  [this, name](const IConstNamedAttributes& a)
                                  {
                                      ++m_nDepth;
                                      std::string attributes = DescribeAttributes(a);
                                      events.push_back(std::to_string(m_nDepth) + " <" + name +
                                                       (attributes.empty() ? "" : " " + attributes) + ">");
                                      return true;
                                  }));
            parser.RegisterElementEndHandler(name.c_str(), new CLambdaEndHandler(
                                                               [this, name]
                                                               {
                                                                   events.push_back(std::to_string(m_nDepth) +
                                                                                    " </" + name + ">");
                                                                   --m_nDepth;
                                                                   return true;
                                                               }));
        }
    }

    int Depth() const { return m_nDepth; }

    std::vector<std::string> events;

private:
    int m_nDepth = 0;
};

// The texts of the entries of one kind (0 error, 1 warning, 2 information).
inline std::vector<std::string> Messages(const CMemMessageLog& log, int code)
{
    std::vector<std::string> texts;
    for (const auto& entry : log.GetEntries())
    {
        if (entry.code == code)
            texts.emplace_back(entry.text.GetString());
    }
    return texts;
}

inline std::string DumpLog(const CMemMessageLog& log)
{
    std::string text;
    for (const auto& entry : log.GetEntries())
        text += std::to_string(entry.code) + ": " + entry.text.GetString() + "\n";
    return text;
}

// A fresh folder under the temporary folder, removed with its content.
class CTempFolder
{
public:
    CTempFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/zarvo skins XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr)
            m_path = buffer.data();
    }
    ~CTempFolder()
    {
        if (!m_path.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    std::string Path(const std::string& relative = "") const { return m_path + "/" + relative; }

    // Writes the file (and its folders); answers its path.
    std::string Write(const std::string& relative, const std::string& content) const
    {
        const std::string path = Path(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

private:
    std::string m_path;
};

} // namespace ZarvoTest
