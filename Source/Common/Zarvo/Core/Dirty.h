#pragma once

namespace Zarvo::Core
{

// A change flag: set by the owner of the changed thing, cleared by its consumer.
class IDirty
{
public:
    virtual bool IsDirty() const = 0;
    virtual void ClearDirty() = 0;
    virtual ~IDirty() = default;
};

// A change flag held in the object, clear when constructed. It raises no event;
// copying copies the flag.
class CDirty : public virtual IDirty
{
public:
    CDirty() = default;
    CDirty(const CDirty&) = default;
    CDirty& operator=(const CDirty&) = default;
    ~CDirty() override = default;

    bool IsDirty() const override { return m_dirty; }
    void ClearDirty() override { m_dirty = false; }
    virtual void SetDirty() { m_dirty = true; }

private:
    bool m_dirty = false;
};

} // namespace Zarvo::Core
