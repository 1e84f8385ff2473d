#include "Zarvo/GUI/Native/FileDialog.h"

#include "Zarvo/CoreUtilities/FilePath.h"

#include "Platform/Display/FileDialog.h"
#include "Platform/Display/View.h"
#include "Zarvo/GUI/Native/Conversions.h"
#include "Zarvo/GUI/GUIObject.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Zarvo
{
namespace GUI
{
namespace Dialogs
{

namespace D = Platform::Display;

struct CFileDialog::CPanel
{
    explicit CPanel(D::EFileDialogKind kind) { request.kind = kind; }

    D::FileDialogRequest request;
    std::string chosen;
};

struct CFileDialog::CFileTypes
{
    std::vector<D::FileDialogType> types;
};

CFileDialog::CFileDialog() = default;

CFileDialog::~CFileDialog()
{
    delete m_fileTypes;
    m_fileTypes = nullptr;
}

void CFileDialog::SetTitle(const char* title)
{
    if (m_panel)
        m_panel->request.title = title ? title : "";
}

void CFileDialog::AddFileType(const char* description, const char* extension)
{
    if (!extension || !*extension)
        return;
    if (!m_fileTypes)
    {
        m_fileTypes = new CFileTypes;
        m_fileTypes->types.reserve(3);
    }
    m_fileTypes->types.push_back(D::FileDialogType{description ? description : "", extension});
}

void CFileDialog::SetDefaultPath(const char* path)
{
    if (!path)
    {
        m_startPath.Clear(true);
        return;
    }
    CoreUtilities::CFilePath normalized(path);
    normalized.Normalize();
    m_startPath = normalized;
}

void CFileDialog::SetDefaultExtension(const char* extension) { m_defaultExtension = extension; }

bool CFileDialog::Run(IWidget* parent, char** result)
{
    if (!result)
        return false;
    *result = nullptr;
    if (!m_panel)
        return false;
    // The dialog belongs to the window that shows the parent.
    D::CView* view =
        parent != nullptr ? static_cast<D::CView*>(Native::AsNSView(parent->GetNativeHandle())) : nullptr;
    m_panel->request.owner = view != nullptr ? view->GetWindow() : nullptr;
    if (!RunModal())
        return false;

    const std::string& path = m_panel->chosen;
    char* buffer = new char[path.size() + 1];
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    *result = buffer;
    return true;
}

bool CFileDialog::RunPanel()
{
    D::FileDialogRequest& request = m_panel->request;
    request.folder.clear();
    request.fileName.clear();
    if (m_startPath.GetLength() > 0)
    {
        const CoreUtilities::CFilePath startPath(m_startPath.GetString());
        std::unique_ptr<char[]> folder(startPath.GetFolder());
        std::unique_ptr<char[]> fileName(startPath.GetFileName());
        request.folder = folder ? folder.get() : "";
        request.fileName = fileName ? fileName.get() : "";
    }
    request.types = m_fileTypes ? m_fileTypes->types : std::vector<D::FileDialogType>();
    // The layer adds the extension before it asks whether a file is replaced.
    request.defaultExtension =
        request.kind == D::kFileDialogSave && m_defaultExtension.GetLength() > 0 ? m_defaultExtension.GetString() : "";
    return D::RunFileDialog(request, m_panel->chosen);
}

CFileOpenDialog::CFileOpenDialog() { m_panel = new CPanel(D::kFileDialogOpen); }

CFileOpenDialog::~CFileOpenDialog()
{
    delete m_panel;
    m_panel = nullptr;
}

bool CFileOpenDialog::RunModal() { return RunPanel(); }

CFileSaveDialog::CFileSaveDialog()
{
    m_panel = new CPanel(D::kFileDialogSave);
    m_panel->request.confirmOverwrite = true;
}

CFileSaveDialog::~CFileSaveDialog()
{
    delete m_panel;
    m_panel = nullptr;
}

bool CFileSaveDialog::RunModal() { return RunPanel(); }

} // namespace Dialogs
} // namespace GUI
} // namespace Zarvo
