#pragma once

// Helpers of the plug-in core tests: temporary folders, environment
// variables changed for one test, event journals, parameter descriptions
// and a paths object over chosen paths.

#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Zarvo/Audio/Plugin/AudioPluginDataPath.h"
#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

namespace ZarvoTest
{

// A folder made for one test and removed with everything in it afterwards.
class CTemporaryFolder
{
public:
    CTemporaryFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/zarvo-plugin-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr)
            m_path = buffer.data();
    }

    ~CTemporaryFolder()
    {
        if (!m_path.empty())
            nftw(m_path.c_str(), &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    static int RemoveEntry(const char* path, const struct stat*, int, FTW*)
    {
        // Folders made read-only by a test must be writable to be emptied.
        chmod(path, 0700);
        return std::remove(path);
    }

    std::string m_path;
};

// Sets (or, with null, removes) an environment variable for the life of the
// object, then gives it back its former value.
class CEnvironmentVariable
{
public:
    CEnvironmentVariable(const char* name, const char* value) : m_name(name)
    {
        const char* former = std::getenv(name);
        m_hadValue = former != nullptr;
        if (m_hadValue)
            m_former = former;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    ~CEnvironmentVariable()
    {
        if (m_hadValue)
            setenv(m_name.c_str(), m_former.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

    CEnvironmentVariable(const CEnvironmentVariable&) = delete;
    CEnvironmentVariable& operator=(const CEnvironmentVariable&) = delete;

private:
    std::string m_name;
    std::string m_former;
    bool m_hadValue = false;
};

// Writes down, in order, which of the events it listens to were raised.
// Safe to raise from several threads.
class CEventJournal
{
public:
    CEventJournal() = default;
    ~CEventJournal()
    {
        for (auto& listener : m_listeners)
            listener.event->RemoveListener(listener.command.get());
    }

    CEventJournal(const CEventJournal&) = delete;
    CEventJournal& operator=(const CEventJournal&) = delete;

    void Listen(Zarvo::Core::IEventProvider& event, const std::string& name)
    {
        m_listeners.push_back({&event, std::make_unique<CEntryCommand>(this, name)});
        event.AddListener(m_listeners.back().command.get());
    }

    std::vector<std::string> Entries() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_entries;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_entries.clear();
    }

private:
    class CEntryCommand : public Zarvo::Core::ICommand
    {
    public:
        CEntryCommand(CEventJournal* journal, std::string name) : m_journal(journal), m_name(std::move(name))
        {
        }
        void Execute() override
        {
            std::lock_guard<std::mutex> guard(m_journal->m_mutex);
            m_journal->m_entries.push_back(m_name);
        }

    private:
        CEventJournal* m_journal;
        std::string m_name;
    };

    struct SListener
    {
        Zarvo::Core::IEventProvider* event;
        std::unique_ptr<CEntryCommand> command;
    };

    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
    std::vector<SListener> m_listeners;
};

using Journal = std::vector<std::string>;

// Parameter descriptions held by value, seen as the list the settings take.
class CParamInfoList : public Zarvo::Containers::TIConstVector<Zarvo::DataModel::Objects::IConstParamInfo>
{
public:
    // `count` real parameters; parameter i ranges from -i to 10 * i + 1.
    explicit CParamInfoList(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_infos.push_back(std::make_unique<Zarvo::DataModel::Objects::CParamInfo>(
                2, "p", "", "", nullptr, static_cast<float>(-i), static_cast<float>(10 * i + 1), 0.0f));
        }
    }

    int GetCount() const override { return static_cast<int>(m_infos.size()); }
    const Zarvo::DataModel::Objects::IConstParamInfo& GetAt(int index) const override
    {
        return *m_infos[index];
    }

private:
    std::vector<std::unique_ptr<Zarvo::DataModel::Objects::CParamInfo>> m_infos;
};

// A paths object over chosen paths.
class CTestDataPaths : public Zarvo::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
    // The data paths inside `dataFolder`; the global settings file at
    // `globalSettingsPath` ("" for none).
    CTestDataPaths(const std::string& dataFolder, const std::string& globalSettingsPath)
    {
        m_modelPath = (dataFolder + "/Model/model.model").c_str();
        m_sharedModelPath = (dataFolder + "/Model/shared.model").c_str();
        m_manualPath = (dataFolder + "/manual.pdf").c_str();
        m_defaultSkinPath = (dataFolder + "/Skins/default.xml").c_str();
        m_factoryPresetsPath = (dataFolder + "/Presets/factory.presets").c_str();
        m_globalSettingsPath = globalSettingsPath.c_str();
    }
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

inline void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path);
    file << content;
}

// The permission bits of a path, -1 when it does not exist.
inline int ModeOf(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_mode & 07777);
}

inline bool IsFolder(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A new[] text handed out by the code under test, as a string ("<null>"
// for null), deleted.
inline std::string Take(char* text)
{
    std::unique_ptr<char[]> owned(text);
    return owned != nullptr ? std::string(owned.get()) : std::string("<null>");
}

} // namespace ZarvoTest
