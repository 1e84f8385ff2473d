#pragma once

// The reference-counted base of the native drawing objects (contexts and
// images). An object starts with one reference, held by its creator; the last
// Release destroys it. Counts are plain integers: objects stay on the thread
// that draws.
namespace Platform::Graphics
{

class CNativeObject
{
public:
    CNativeObject(const CNativeObject&) = delete;
    CNativeObject& operator=(const CNativeObject&) = delete;

protected:
    CNativeObject() = default;
    virtual ~CNativeObject() = default;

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

} // namespace Platform::Graphics
