#include "Zarvo/Graphics/Cursor.h"

namespace Zarvo
{
namespace GUI
{

CCursor::CCursor(CNativeCursor* cursor) : m_pRecord(Graphics::CSharedNativeRef::Create(cursor))
{
}

CCursor::CCursor(Graphics::CSharedNativeRef& record) : m_pRecord(record.Share())
{
}

CCursor::~CCursor()
{
    m_pRecord->Release();
    m_pRecord = nullptr;
}

const CNativeCursor* CCursor::GetNativeCursor() const
{
    return static_cast<const CNativeCursor*>(m_pRecord->GetNative());
}

CNativeCursor* CCursor::GetNativeCursor()
{
    return static_cast<CNativeCursor*>(m_pRecord->GetNative());
}

ICursor* CCursor::Clone()
{
    return new CCursor(*m_pRecord);
}

ICursor* CCursor::Clone() const
{
    return new CCursor(*m_pRecord);
}

void CCursor::SetNativeCursor(CNativeCursor* cursor)
{
    Graphics::CSharedNativeRef* record = Graphics::CSharedNativeRef::Create(cursor);
    m_pRecord->Release();
    m_pRecord = record;
}

CCursor* CCursor::CreateSystemCursor(int kind)
{
    return new CCursor(Platform::Graphics::CreateSystemCursor(kind));
}

CCursor* CCursor::CreateCursorFromFile(const char*)
{
    return nullptr;
}

} // namespace GUI
} // namespace Zarvo
