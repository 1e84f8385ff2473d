#pragma once

#include "Zarvo/Graphics/SharedNativeRef.h"

#include "Platform/Graphics/Cursor.h"

namespace Zarvo
{
namespace GUI
{

using CNativeCursor = Platform::Graphics::CNativeCursor;

// A mouse cursor; its native cursor is shared by reference counting.
class ICursor
{
public:
    // Not retained for the caller; null when none.
    virtual const CNativeCursor* GetNativeCursor() const = 0;
    virtual CNativeCursor* GetNativeCursor() = 0;
    // A new cursor on the same native cursor, owned by the caller.
    virtual ICursor* Clone() = 0;
    virtual ICursor* Clone() const = 0;
    virtual ~ICursor() = default;
};

class CCursor : public virtual ICursor
{
public:
    // Adopts the caller's reference of the native cursor (may be null).
    explicit CCursor(CNativeCursor* cursor);
    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;
    ~CCursor() override;

    const CNativeCursor* GetNativeCursor() const override;
    CNativeCursor* GetNativeCursor() override;
    ICursor* Clone() override;
    ICursor* Clone() const override;
    // Lets go of the shared cursor and adopts the given one.
    virtual void SetNativeCursor(CNativeCursor* cursor);

    // A new cursor of the system cursor kind, owned by the caller; unknown
    // kinds give the arrow.
    static CCursor* CreateSystemCursor(int kind);
    // Cursor files are not supported: always null.
    static CCursor* CreateCursorFromFile(const char* path);

private:
    explicit CCursor(Graphics::CSharedNativeRef& record);

    Graphics::CSharedNativeRef* m_pRecord;
};

} // namespace GUI
} // namespace Zarvo
