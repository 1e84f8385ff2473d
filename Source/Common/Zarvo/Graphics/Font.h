#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Graphics/SharedNativeRef.h"

#include "Platform/Graphics/Font.h"

#include <cstddef>
#include <unordered_map>

namespace Zarvo
{
namespace Graphics
{

using CNativeFont = Platform::Graphics::CNativeFont;

// What a font looks like. Every setter compares with the stored value and,
// only when it differs, stores it and raises the changed event once.
class IFontDescription
{
public:
    virtual void SetFaceName(const char* name) = 0;
    // Valid until the next change; never null.
    virtual const char* GetFaceName() const = 0;
    // The character width; 0 is natural. Kept, not used for the native font.
    virtual void SetWidth(int width) = 0;
    virtual int GetWidth() const = 0;
    // In pixels.
    virtual void SetSize(int size) = 0;
    virtual int GetSize() const = 0;
    // 0 default, 1 anti-aliased, 2 "cleartype", 3 not anti-aliased.
    virtual void SetQuality(int quality) = 0;
    virtual int GetQuality() const = 0;
    // 400 normal, 700 bold; only 700 makes the native font bold.
    virtual void SetWeight(int weight) = 0;
    virtual int GetWeight() const = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual bool IsItalic() const = 0;
    // Applied when text is drawn, not part of the native font.
    virtual void SetUnderline(bool underline) = 0;
    virtual bool IsUnderline() const = 0;
    // A third style flag, kept and copied, read by no drawing.
    virtual void SetStyleFlag(bool flag) = 0;
    virtual bool GetStyleFlag() const = 0;
    // The text angle in degrees, counter-clockwise, used when text is drawn
    // in a rectangle.
    virtual void SetAngle(float angle) = 0;
    virtual float GetAngle() const = 0;
    virtual ~IFontDescription() = default;
};

// The description as a plain value with a changed event.
class CFontDescription : public virtual IFontDescription
{
public:
    CFontDescription() = default;
    explicit CFontDescription(const IFontDescription& other);
    // Copies every field; the copy has an empty changed event of its own.
    CFontDescription(const CFontDescription& other);
    CFontDescription& operator=(const CFontDescription&) = delete;
    ~CFontDescription() override = default;

    void SetFaceName(const char* name) override;
    const char* GetFaceName() const override;
    void SetWidth(int width) override;
    int GetWidth() const override;
    void SetSize(int size) override;
    int GetSize() const override;
    void SetQuality(int quality) override;
    int GetQuality() const override;
    void SetWeight(int weight) override;
    int GetWeight() const override;
    void SetItalic(bool italic) override;
    bool IsItalic() const override;
    void SetUnderline(bool underline) override;
    bool IsUnderline() const override;
    void SetStyleFlag(bool flag) override;
    bool GetStyleFlag() const override;
    void SetAngle(float angle) override;
    float GetAngle() const override;

    // Nothing when the two describe the same native font (FontDescriptionsEqual),
    // even when width, quality, underline or the style flag differ; otherwise
    // copies every field and raises the changed event once.
    virtual void Assign(const IFontDescription& other);
    virtual void Assign(const CFontDescription& other);

    Core::IEventProvider& GetChangedEvent() const { return m_changed; }

private:
    void Changed() { m_changed.Notify(); }

    Core::CCharString m_faceName;
    int m_nWidth = 0;
    int m_nSize = 0;
    int m_nQuality = 1;
    int m_nWeight = 400;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bStyleFlag = false;
    float m_fAngle = 0.0f;
    mutable Core::CEventProvider m_changed;
};

// A description that yields a native font.
class IFont : public virtual IFontDescription
{
public:
    ~IFont() override = default;
    // A new font of the same class and description, owned by the caller.
    virtual IFont* Clone() const = 0;
    // The native font, made or fetched first when the description changed;
    // the font keeps it. May be null.
    virtual const CNativeFont* GetNativeFont() const = 0;
    virtual CNativeFont* GetNativeFont() = 0;
};

class CFontManager;

// A font that owns its native font and makes it again after any change of
// its description.
class CFont : public CFontDescription, public virtual IFont
{
public:
    // Adopts the native font (may be null) and reads its description from it.
    explicit CFont(CNativeFont* font);
    explicit CFont(const IFontDescription& description);
    CFont(const CFont& other);
    ~CFont() override;

    using CFontDescription::Assign;
    void Assign(const IFont& other) { CFontDescription::Assign(static_cast<const IFontDescription&>(other)); }
    void Assign(const CFont& other) { CFontDescription::Assign(static_cast<const CFontDescription&>(other)); }

    IFont* Clone() const override;
    const CNativeFont* GetNativeFont() const override;
    CNativeFont* GetNativeFont() override;

    // Releases the old native font, adopts the new one and reads the
    // description from it (the defaults for null).
    void SetNativeFont(CNativeFont* font);
    // Hands the native font (made first when stale) to the caller and forgets
    // it; GetNativeFont gives null until the description changes.
    CNativeFont* DetachNativeFont();

    // The process's font cache, made on first use.
    static CFontManager& GetFontManager();
    // The user-interface font, retained for the caller.
    static CNativeFont* GetDefaultNativeFont();
    // The process-wide default font, a shared font made on first use.
    static IFont& GetDefaultFont();

private:
    void OnChanged() { m_bStale = true; }

    mutable CNativeFont* m_pNativeFont = nullptr;
    mutable bool m_bStale = false;
    Core::TCommand<CFont> m_changedCommand;
};

// A font that borrows its native font from the font manager, so that every
// font of the same description shares one.
class CSharedFont : public CFontDescription, public virtual IFont
{
public:
    explicit CSharedFont(CFontManager& manager);
    CSharedFont(CFontManager& manager, const IFontDescription& description);
    CSharedFont(const CSharedFont& other);
    ~CSharedFont() override;

    using CFontDescription::Assign;

    IFont* Clone() const override;
    // When the description changed since the last fetch, gives the old entry
    // back and fetches the entry of the current description.
    const CNativeFont* GetNativeFont() const override;
    CNativeFont* GetNativeFont() override;

private:
    void OnChanged() { m_bStale = true; }

    CFontManager* m_pManager;
    mutable CNativeFont* m_pNativeFont = nullptr;
    mutable bool m_bStale = true;
    // Holds a count of the entry it fetched, also when that entry has no
    // native font (a size of 0 or less).
    mutable bool m_bHoldsEntry = false;
    // The description the native font was fetched with: the entry to give
    // back, whatever the description has become since.
    mutable CFontDescription m_fetchedWith;
    Core::TCommand<CSharedFont> m_changedCommand;
};

// The hash of a description: the face name's bytes as signed chars, h = 5 h
// + byte from 0.
struct FontDescriptionHash
{
    std::size_t operator()(const CFontDescription& description) const;
};
// Face name, size, weight, italic and angle equal; width, quality, underline
// and the style flag do not count.
bool FontDescriptionsEqual(const IFontDescription& a, const IFontDescription& b);
struct FontDescriptionEqualTo
{
    bool operator()(const CFontDescription& a, const CFontDescription& b) const
    {
        return FontDescriptionsEqual(a, b);
    }
};

// The cache of native fonts: one reference-counted entry per description.
class CFontManager
{
public:
    CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;
    virtual ~CFontManager();

    // The native font of the description, made on the first request; each
    // call takes one count of the entry. Not retained for the caller.
    CNativeFont* GetFont(const IFontDescription& description);
    // Gives one count of the description's entry back; the last removes it.
    void ReleaseFont(const IFontDescription& description);
    // The count of the description's entry; 0 when there is none.
    int GetReferenceCount(const IFontDescription& description) const;

private:
    std::unordered_map<CFontDescription, CSharedNativeRef*, FontDescriptionHash, FontDescriptionEqualTo> m_entries;
};

// The font sizes in pixels that native fonts are made with. A larger size is
// made at kMaxFontPixelSize: sizes far beyond it break the drawing of text.
constexpr int kMinFontPixelSize = 1;
constexpr int kMaxFontPixelSize = 2000;

// A new native font for the description (family = face name, pixels x 0.75
// units, bold for weight 700, italic), owned by the caller; null when the
// face name is not UTF-8 or the size is not positive (below
// kMinFontPixelSize: a description without a font). A size above
// kMaxFontPixelSize is made at that size.
CNativeFont* CreateNativeFont(const IFontDescription& description);
// Fills the description from the font that the native font turned out to be.
void ReadFontDescription(const CNativeFont* font, IFontDescription& description);

// Makes the faces of a font file available to the process; true on success.
bool LoadFontFile(const char* path);
// Nothing: a font file once loaded stays available.
void UnloadFontFile(const char* path);

} // namespace Graphics
} // namespace Zarvo
