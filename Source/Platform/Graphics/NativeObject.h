#pragma once

// The reference-counted base of the native drawing objects (contexts and
// images). An object starts with one reference, held by its creator; the last
// Release destroys it. Counts are plain integers: objects stay on the thread
// that draws.
//
// Every object registers itself while it lives (a locked registry), so that
// an opaque handle can be asked whether it is a live native object and of
// which kind.
namespace Platform::Graphics
{

enum class ENativeObjectKind
{
    kOther,
    kCursor,
    kFont,
};

class CNativeObject
{
public:
    CNativeObject(const CNativeObject&) = delete;
    CNativeObject& operator=(const CNativeObject&) = delete;

    // The object's kind; kOther for the kinds no one asks about (contexts,
    // images).
    virtual ENativeObjectKind GetNativeKind() const { return ENativeObjectKind::kOther; }

protected:
    CNativeObject();
    virtual ~CNativeObject();

private:
    friend void Retain(CNativeObject* object);
    friend void Release(CNativeObject* object);
    friend int GetRetainCount(const CNativeObject* object);

    int m_nReferences = 1;
};

// Adds a reference; nothing for null.
void Retain(CNativeObject* object);
// Drops a reference and destroys the object with its last one; nothing for null.
void Release(CNativeObject* object);
// The number of references; 0 for null.
int GetRetainCount(const CNativeObject* object);
// The handle as a live native object of the kind (the handle is the object's
// own address), else null; null for null. The object must not be destroyed
// on another thread meanwhile.
CNativeObject* AsNativeObject(void* handle, ENativeObjectKind kind);

} // namespace Platform::Graphics
