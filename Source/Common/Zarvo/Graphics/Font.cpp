#include "Zarvo/Graphics/Font.h"

#include "Zarvo/Core/Value.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Zarvo
{
namespace Graphics
{

namespace PG = Platform::Graphics;

// Font sizes are pixels; native sizes are device units at 72 per inch, the
// points of the description: a pixel is 0.75 of a unit.
namespace
{

constexpr double kUnitsPerPixel = 0.75;
constexpr double kPixelsPerUnit = 1.3333333333333333;

template <class T> bool Store(T& field, const T& value)
{
    if (!Core::IsValueChange(field, value))
        return false;
    field = value;
    return true;
}

} // namespace

// CFontDescription

CFontDescription::CFontDescription(const IFontDescription& other)
{
    Assign(other);
}

CFontDescription::CFontDescription(const CFontDescription& other)
    : IFontDescription(), m_faceName(other.m_faceName), m_nWidth(other.m_nWidth), m_nSize(other.m_nSize),
      m_nQuality(other.m_nQuality), m_nWeight(other.m_nWeight), m_bItalic(other.m_bItalic),
      m_bUnderline(other.m_bUnderline), m_bStyleFlag(other.m_bStyleFlag), m_fAngle(other.m_fAngle)
{
}

void CFontDescription::SetFaceName(const char* name)
{
    if (m_faceName == (name != nullptr ? name : ""))
        return;
    m_faceName = name;
    Changed();
}

const char* CFontDescription::GetFaceName() const
{
    return m_faceName.GetString();
}

#define ZARVO_FONT_PROPERTY(Setter, Getter, Type, field)                                                              \
    void CFontDescription::Setter(Type value)                                                                         \
    {                                                                                                                 \
        if (Store(field, value))                                                                                      \
            Changed();                                                                                                \
    }                                                                                                                 \
    Type CFontDescription::Getter() const                                                                             \
    {                                                                                                                 \
        return field;                                                                                                 \
    }

ZARVO_FONT_PROPERTY(SetWidth, GetWidth, int, m_nWidth)
ZARVO_FONT_PROPERTY(SetSize, GetSize, int, m_nSize)
ZARVO_FONT_PROPERTY(SetQuality, GetQuality, int, m_nQuality)
ZARVO_FONT_PROPERTY(SetWeight, GetWeight, int, m_nWeight)
ZARVO_FONT_PROPERTY(SetItalic, IsItalic, bool, m_bItalic)
ZARVO_FONT_PROPERTY(SetUnderline, IsUnderline, bool, m_bUnderline)
ZARVO_FONT_PROPERTY(SetStyleFlag, GetStyleFlag, bool, m_bStyleFlag)
ZARVO_FONT_PROPERTY(SetAngle, GetAngle, float, m_fAngle)

#undef ZARVO_FONT_PROPERTY

void CFontDescription::Assign(const IFontDescription& other)
{
    if (FontDescriptionsEqual(*this, other))
        return;
    m_fAngle = other.GetAngle();
    m_faceName = other.GetFaceName();
    m_nSize = other.GetSize();
    m_bItalic = other.IsItalic();
    m_nQuality = other.GetQuality();
    m_bStyleFlag = other.GetStyleFlag();
    m_bUnderline = other.IsUnderline();
    m_nWeight = other.GetWeight();
    m_nWidth = other.GetWidth();
    Changed();
}

void CFontDescription::Assign(const CFontDescription& other)
{
    Assign(static_cast<const IFontDescription&>(other));
}

std::size_t FontDescriptionHash::operator()(const CFontDescription& description) const
{
    std::size_t h = 0;
    for (const char* p = description.GetFaceName(); *p != '\0'; ++p)
        h = 5 * h + static_cast<std::size_t>(static_cast<signed char>(*p));
    return h;
}

bool FontDescriptionsEqual(const IFontDescription& a, const IFontDescription& b)
{
    const float angleA = a.GetAngle();
    const float angleB = b.GetAngle();
    return std::strcmp(a.GetFaceName(), b.GetFaceName()) == 0 && a.GetSize() == b.GetSize() &&
           a.GetWeight() == b.GetWeight() && a.IsItalic() == b.IsItalic() && !(angleA < angleB) &&
           !(angleA > angleB);
}

// Native fonts

CNativeFont* CreateNativeFont(const IFontDescription& description)
{
    const int size = description.GetSize();
    if (size < kMinFontPixelSize)
        return nullptr;
    return PG::CreateFont(description.GetFaceName(), std::min(size, kMaxFontPixelSize) * kUnitsPerPixel,
                          description.GetWeight() == 700, description.IsItalic());
}

void ReadFontDescription(const CNativeFont* font, IFontDescription& description)
{
    description.SetUnderline(false);
    description.SetStyleFlag(false);
    description.SetQuality(2);
    description.SetAngle(0.0f);
    description.SetWidth(0);
    description.SetFaceName("");
    PG::CFontFace face;
    if (!PG::DescribeFont(font, face))
        return;
    description.SetFaceName(face.family.c_str());
    description.SetSize(static_cast<int>(face.size * kPixelsPerUnit));
    description.SetItalic(face.italic);
    description.SetWeight(face.bold ? 700 : 400);
}

bool LoadFontFile(const char* path)
{
    return PG::AddFontFile(path);
}

void UnloadFontFile(const char*)
{
}

// CFont

CFont::CFont(CNativeFont* font) : m_changedCommand(&CFont::OnChanged, this)
{
    SetNativeFont(font);
    GetChangedEvent().AddListener(&m_changedCommand);
}

CFont::CFont(const IFontDescription& description) : m_bStale(true), m_changedCommand(&CFont::OnChanged, this)
{
    Assign(description);
    GetChangedEvent().AddListener(&m_changedCommand);
}

CFont::CFont(const CFont& other)
    : IFontDescription(), IFont(), CFontDescription(other), m_bStale(true), m_changedCommand(&CFont::OnChanged, this)
{
    GetChangedEvent().AddListener(&m_changedCommand);
}

CFont::~CFont()
{
    GetChangedEvent().RemoveListener(&m_changedCommand);
    PG::Release(m_pNativeFont);
}

IFont* CFont::Clone() const
{
    return new CFont(*this);
}

const CNativeFont* CFont::GetNativeFont() const
{
    if (m_bStale)
    {
        PG::Release(m_pNativeFont);
        m_pNativeFont = CreateNativeFont(*this);
        m_bStale = false;
    }
    return m_pNativeFont;
}

CNativeFont* CFont::GetNativeFont()
{
    static_cast<const CFont*>(this)->GetNativeFont();
    return m_pNativeFont;
}

void CFont::SetNativeFont(CNativeFont* font)
{
    PG::Release(m_pNativeFont);
    m_pNativeFont = font;
    if (font != nullptr)
        ReadFontDescription(font, *this);
    else
        Assign(CFontDescription());
    m_bStale = false;
}

CNativeFont* CFont::DetachNativeFont()
{
    GetNativeFont();
    CNativeFont* font = m_pNativeFont;
    m_pNativeFont = nullptr;
    m_bStale = false;
    return font;
}

CFontManager& CFont::GetFontManager()
{
    static CFontManager manager;
    return manager;
}

CNativeFont* CFont::GetDefaultNativeFont()
{
    struct CHolder
    {
        CHolder() : font(PG::CreateDefaultFont()) {}
        ~CHolder() { PG::Release(font); }
        CNativeFont* font;
    };
    static CHolder holder;
    PG::Retain(holder.font);
    return holder.font;
}

IFont& CFont::GetDefaultFont()
{
    struct CHolder
    {
        CHolder() : manager(GetFontManager())
        {
            std::unique_ptr<CFont> system(new CFont(GetDefaultNativeFont()));
            font.reset(new CSharedFont(manager, *system));
            system.reset();
            font->GetNativeFont();
        }
        // The manager was made first, so it is destroyed after the font.
        CFontManager& manager;
        std::unique_ptr<CSharedFont> font;
    };
    static CHolder holder;
    return *holder.font;
}

// CSharedFont

CSharedFont::CSharedFont(CFontManager& manager)
    : m_pManager(&manager), m_changedCommand(&CSharedFont::OnChanged, this)
{
    GetChangedEvent().AddListener(&m_changedCommand);
}

CSharedFont::CSharedFont(CFontManager& manager, const IFontDescription& description)
    : m_pManager(&manager), m_changedCommand(&CSharedFont::OnChanged, this)
{
    Assign(description);
    GetChangedEvent().AddListener(&m_changedCommand);
}

CSharedFont::CSharedFont(const CSharedFont& other)
    : IFontDescription(), IFont(), CFontDescription(other), m_pManager(other.m_pManager),
      m_changedCommand(&CSharedFont::OnChanged, this)
{
    GetChangedEvent().AddListener(&m_changedCommand);
}

CSharedFont::~CSharedFont()
{
    if (m_bHoldsEntry)
        m_pManager->ReleaseFont(m_fetchedWith);
    GetChangedEvent().RemoveListener(&m_changedCommand);
}

IFont* CSharedFont::Clone() const
{
    return new CSharedFont(*this);
}

const CNativeFont* CSharedFont::GetNativeFont() const
{
    if (!m_bStale)
        return m_pNativeFont;
    // Every fetch took a count of its entry, with or without a native font.
    if (m_bHoldsEntry)
        m_pManager->ReleaseFont(m_fetchedWith);
    m_pNativeFont = m_pManager->GetFont(*this);
    m_bHoldsEntry = true;
    m_fetchedWith.Assign(static_cast<const IFontDescription&>(*this));
    m_bStale = false;
    return m_pNativeFont;
}

CNativeFont* CSharedFont::GetNativeFont()
{
    static_cast<const CSharedFont*>(this)->GetNativeFont();
    return m_pNativeFont;
}

// CFontManager

CFontManager::CFontManager()
{
    m_entries.reserve(100);
}

CFontManager::~CFontManager()
{
    for (auto& entry : m_entries)
    {
        // Every holder is gone at exit; a record left over is dropped with
        // its native font.
        CSharedNativeRef* record = entry.second;
        while (record->GetReferenceCount() > 1)
            record->Release();
        record->Release();
    }
}

CNativeFont* CFontManager::GetFont(const IFontDescription& description)
{
    const CFontDescription key(description);
    auto found = m_entries.find(key);
    if (found != m_entries.end())
    {
        found->second->Share();
        return static_cast<CNativeFont*>(found->second->GetNative());
    }
    CFont temporary(description);
    CNativeFont* font = temporary.DetachNativeFont();
    m_entries.emplace(key, CSharedNativeRef::Create(font));
    return font;
}

void CFontManager::ReleaseFont(const IFontDescription& description)
{
    const CFontDescription key(description);
    auto found = m_entries.find(key);
    if (found == m_entries.end())
        return;
    CSharedNativeRef* record = found->second;
    if (record->GetReferenceCount() == 1)
        m_entries.erase(found);
    record->Release();
}

int CFontManager::GetReferenceCount(const IFontDescription& description) const
{
    auto found = m_entries.find(CFontDescription(description));
    return found != m_entries.end() ? found->second->GetReferenceCount() : 0;
}

} // namespace Graphics
} // namespace Zarvo
