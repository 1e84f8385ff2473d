#include "Zarvo/Graphics/Bitmap.h"

#include "Zarvo/Graphics/Image.h"
#include "Zarvo/Graphics/NativeDrawSurface.h"

#include "Platform/Graphics/Image.h"

#include <cstring>

namespace Zarvo
{
namespace Graphics
{

namespace PG = Platform::Graphics;

namespace
{

CNativeContext* ContextOf(const CSharedNativeRef* record)
{
    return static_cast<CNativeContext*>(record->GetNative());
}

} // namespace

CNativeContext* CreateBitmapContext(const Core::C2DSize& size, int bitsPerPixel)
{
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    switch (bitsPerPixel)
    {
    case 1:
    case 8:
        return PG::CreateBitmapContext(size.width, size.height, 8);
    case 16:
        return PG::CreateBitmapContext(size.width, size.height, 16);
    case 24:
    case 32:
        return PG::CreateBitmapContext(size.width, size.height, 32);
    default:
        return nullptr;
    }
}

CBitmap::~CBitmap()
{
    LetGo();
}

void CBitmap::LetGo()
{
    if (m_pRecord->GetReferenceCount() == 1)
        PG::FreeBitmapData(ContextOf(m_pRecord));
    m_pRecord->Release();
    m_pRecord = nullptr;
}

CNativeContext* CBitmap::GetNativeContext() const
{
    return ContextOf(m_pRecord);
}

Core::C2DSize CBitmap::GetSize() const
{
    CNativeContext* context = ContextOf(m_pRecord);
    return Core::C2DSize(PG::GetContextWidth(context), PG::GetContextHeight(context));
}

int CBitmap::GetBitsPerPixel() const
{
    return PG::GetBitmapBitsPerPixel(ContextOf(m_pRecord));
}

const void* CBitmap::GetData() const
{
    return PG::GetBitmapData(ContextOf(m_pRecord));
}

void* CBitmap::GetPixels()
{
    return PG::GetBitmapData(ContextOf(m_pRecord));
}

IDrawSurface* CBitmap::GetDrawSurface()
{
    CNativeContext* context = ContextOf(m_pRecord);
    if (PG::GetBitmapData(context) == nullptr)
        return nullptr;
    PG::Retain(context);
    IDrawSurface* surface = CreateBitmapSurface(context);
    if (surface == nullptr)
        PG::Release(context);
    return surface;
}

IDrawSurface* CBitmap::GetDrawSurface() const
{
    return const_cast<CBitmap*>(this)->GetDrawSurface();
}

void CBitmap::Clear()
{
    CNativeContext* context = ContextOf(m_pRecord);
    void* data = PG::GetBitmapData(context);
    const int stride = PG::GetBitmapRowStride(context);
    if (data != nullptr && stride > 0)
        std::memset(data, 0, static_cast<std::size_t>(stride) * PG::GetContextHeight(context));
}

ISharedImage* CBitmap::CreateImage() const
{
    return new CSharedImage(PG::CreateImageFromBitmap(ContextOf(m_pRecord)));
}

IRGBPixelAccess* CBitmap::CreatePixelAccess()
{
    CNativeContext* context = ContextOf(m_pRecord);
    void* data = PG::GetBitmapData(context);
    if (data == nullptr)
        return nullptr;
    const int width = PG::GetContextWidth(context);
    const int height = PG::GetContextHeight(context);
    switch (PG::GetBitmapBitsPerPixel(context))
    {
    case 8:
        return new TDIBPixelAccess<CDIB8MonoIterator>(data, width, height);
    case 16:
        return new TDIBPixelAccess<CDIB16BGRIterator>(data, width, height);
    case 24:
        return new TDIBPixelAccess<CDIB24BGRIterator>(data, width, height);
    case 32:
        return new TDIBPixelAccess<CDIB32BGRIterator>(data, width, height);
    default:
        return nullptr;
    }
}

const IRGBPixelAccess* CBitmap::CreatePixelAccess() const
{
    return const_cast<CBitmap*>(this)->CreatePixelAccess();
}

void CBitmap::AttachContext(CNativeContext* context)
{
    LetGo();
    m_pRecord = CSharedNativeRef::Create(context);
}

void CBitmap::SetSize(const Core::C2DSize& size)
{
    if (size == GetSize())
        return;
    CNativeContext* context = nullptr;
    if (size.width > 0 && size.height > 0)
        context = CreateBitmapContext(size, GetBitsPerPixel());
    AttachContext(context);
}

CSharedBitmap::CSharedBitmap(CNativeContext* context) : CBitmap(CSharedNativeRef::Create(context))
{
}

CSharedBitmap::CSharedBitmap(CSharedNativeRef& record) : CBitmap(record.Share())
{
}

ISharedBitmap* CSharedBitmap::Clone()
{
    return new CSharedBitmap(*m_pRecord);
}

ISharedBitmap* CSharedBitmap::Clone() const
{
    return new CSharedBitmap(*m_pRecord);
}

int CSharedBitmap::GetReferenceCount() const
{
    return m_pRecord->GetReferenceCount();
}

CDIBBitmap::CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel)
    : CSharedBitmap(CreateBitmapContext(size, bitsPerPixel)), m_nBitsPerPixel(bitsPerPixel)
{
}

int CDIBBitmap::GetBitsPerPixel() const
{
    CNativeContext* context = ContextOf(m_pRecord);
    if (context != nullptr)
        m_nBitsPerPixel = PG::GetBitmapBitsPerPixel(context);
    return m_nBitsPerPixel;
}

CBitmapAdapter::CBitmapAdapter(CNativeContext* context) : CBitmap(CSharedNativeRef::Create(context))
{
}

CNativeContext* CBitmapAdapter::DetachContext()
{
    CNativeContext* context = ContextOf(m_pRecord);
    m_pRecord->SetNative(nullptr);
    return context;
}

} // namespace Graphics
} // namespace Zarvo
