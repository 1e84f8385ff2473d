#pragma once

#include "Zarvo/Core/EventProvider.h"

#include "Platform/Graphics/NativeObject.h"

namespace Zarvo
{
namespace Graphics
{

// The heap record that bitmap and image objects share: one native reference
// (a context or an image, may be null) and the number of objects on it. Made
// with count 1; Share adds one, Release drops one and, with the last, releases
// the native reference and deletes the record. Every change of the count
// raises the count-changed event.
class CSharedNativeRef
{
public:
    // Adopts one reference of the native object.
    static CSharedNativeRef* Create(Platform::Graphics::CNativeObject* native)
    {
        return new CSharedNativeRef(native);
    }

    CSharedNativeRef(const CSharedNativeRef&) = delete;
    CSharedNativeRef& operator=(const CSharedNativeRef&) = delete;

    CSharedNativeRef* Share()
    {
        ++m_nReferences;
        m_countChanged.Notify();
        return this;
    }

    void Release()
    {
        --m_nReferences;
        m_countChanged.Notify();
        if (m_nReferences == 0)
            delete this;
    }

    Core::IEventProvider& GetCountChangedEvent() { return m_countChanged; }
    Platform::Graphics::CNativeObject* GetNative() const { return m_pNative; }
    void SetNative(Platform::Graphics::CNativeObject* native) { m_pNative = native; }
    int GetReferenceCount() const { return m_nReferences; }

private:
    explicit CSharedNativeRef(Platform::Graphics::CNativeObject* native) : m_pNative(native) {}
    ~CSharedNativeRef() { Platform::Graphics::Release(m_pNative); }

    Core::CEventProvider m_countChanged;
    Platform::Graphics::CNativeObject* m_pNative;
    int m_nReferences = 1;
};

} // namespace Graphics
} // namespace Zarvo
