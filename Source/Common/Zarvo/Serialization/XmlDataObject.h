#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <string>

#include "Zarvo/Serialization/DataStream.h"

#ifndef TIXML_USE_STL
#error "the XML data object needs TinyXML built with TIXML_USE_STL (as Debian's tinyxml.h defines it)"
#endif

namespace Zarvo
{
namespace Serialization
{

// How the named values of a stream are laid out in an XML element.
enum EXmlLayoutMode
{
    // Each value is a child element named after it, holding the value as
    // text (a nested object holds its own values the same way).
    kXmlElements = 0,
    // Each value is a child element "BOOL", "INTEGER", "FLOAT", "DOUBLE",
    // "STRING", "DATA" or "OBJECT" whose attribute "name" holds the name; a
    // value is found by that attribute whatever the element's tag.
    kXmlTypedElements = 1,
    // Scalars, texts and blocks are attributes of the element; nested
    // objects are child elements named after them.
    kXmlAttributes = 2,
};

// The named-value stream over one XML element of a TinyXML tree, in one of
// the layout modes. Nested objects are read and written through further
// views on their elements, with the same mode.
//
// Numbers are written as text in the classic "C" locale: bools as "1" or
// "0", ints in decimal, floats widened to double with 11 significant digits
// and doubles with 20 (general notation). A number is read as a stream
// extraction of its type in the classic locale (leading blanks skipped, the
// longest valid prefix taken); a read whose text exists returns true even
// when the text does not parse, and then leaves the target unchanged.
// Finding a name takes the first match; later duplicates are never seen. A
// write removes the first match and appends the new value after the other
// children.
//
// Without an element (a document whose load failed) every read, write and
// removal fails. One thread at a time; the view does not own the tree.
class CXmlBaseDataObject : public IReadWriteDataStream
{
public:
    CXmlBaseDataObject(TiXmlElement* element, int mode);
    CXmlBaseDataObject(const CXmlBaseDataObject&) = delete;
    CXmlBaseDataObject& operator=(const CXmlBaseDataObject&) = delete;

    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    // A new[] copy of the text; the empty text when the value exists without
    // text (in kXmlAttributes also when the name is only a child element).
    bool ReadString(const char* name, char*& value) const override;
    // The decoded Base64 text; null and size 0 (and true) when the value
    // has no text or the text's length is not a multiple of 4.
    bool ReadData(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;
    ~CXmlBaseDataObject() override;

    bool HasValue(const char* name) const;

    // In kXmlElements and kXmlAttributes the name becomes an element tag or
    // an attribute name: a name that TinyXML could not read back (empty, not
    // starting with a letter or '_', or holding a character other than
    // letters, digits, '_', '-', '.' and ':') is refused with false and
    // nothing is written, so that the document stays readable. A name that
    // is not valid UTF-8 is refused in every mode.
    //
    // Texts are stored as UTF-8: a byte that does not belong to a
    // well-formed UTF-8 sequence is stored as the Latin-1 character of that
    // number (and reads back as such), so that the document stays readable.
    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteString(const char* name, const char* value) override;
    // False for a negative size or a null block of a non-zero size.
    bool WriteData(const char* name, const void* data, int size) override;
    // The object's element stays in the tree even when its Serialize fails;
    // the result is the object's.
    bool WriteObject(const char* name, const ISerialize& object) override;

    // Removes the first match of the name (in kXmlAttributes also the
    // attribute); true with an element, whether or not anything was there.
    bool RemoveValue(const char* name);
    // Removes every child node (in kXmlAttributes also every attribute).
    void Clear();

    // The child element that holds the value or object of that name, or
    // null: by tag in kXmlElements and kXmlAttributes, by the attribute
    // "name" in kXmlTypedElements.
    TiXmlElement* FindChildElement(const char* name) const;

    int GetMode() const { return m_nMode; }

protected:
    TiXmlElement* m_pElement;

private:
    // The text of a scalar, text or block value; null when the value is
    // absent or has no text.
    const char* FindText(const char* name) const;
    bool CanWrite(const char* name) const;
    // Replaces the value of the name by the text as the mode lays it out
    // (`typedTag` is the element's tag in kXmlTypedElements); the name has
    // been checked.
    void StoreText(const char* name, const char* typedTag, const char* text);

    int m_nMode;
};

// Owns the TinyXML document of a CXmlDataObject; as the first base it is
// built before the view and destroyed after it.
class CXmlDocHolder
{
public:
    CXmlDocHolder();
    virtual ~CXmlDocHolder();

protected:
    TiXmlDocument m_document;
};

// An XML document with its stream over the root element: the persistent
// format of host chunks, preset files and settings.
//
// TinyXML's white-space condensing is switched off once per process, before
// the first document is made, so texts keep their blanks (a text of blanks
// only is dropped by the parser and reads back empty).
class CXmlDataObject : public CXmlDocHolder, public CXmlBaseDataObject
{
public:
    // The deepest nesting of elements that the loads accept: TinyXML reads
    // nested elements recursively, so a deeper text (a hostile chunk of
    // start tags) fails to load instead of overflowing the stack.
    static constexpr std::size_t kMaxDepth = 256;
    // Whether the text's elements nest deeper than kMaxDepth (which the
    // loads refuse), to tell the reader of a file why it failed.
    static bool NestsDeeperThanLimit(const std::string& text);

    // A document with the declaration (version "1.0", encoding "utf-8") and
    // an empty root element of that name, which becomes the current element.
    explicit CXmlDataObject(const char* rootName, int mode = kXmlElements);
    ~CXmlDataObject() override;

    // Replaces the document with the file's (encoding detected by TinyXML;
    // CR LF and lone CR read as LF). On any error, a partial tree included,
    // the document is left empty without current element and the result is
    // false. As in LoadFromBuffer, bytes outside well-formed UTF-8
    // sequences are read as Latin-1 characters.
    bool LoadFile(const char* path);
    // Writes the document indented (the declaration, then one element per
    // line, four spaces per level), all or nothing (Platform::Files::
    // ReplaceFile): on any failure the file at `path` is left as it was, the
    // result is false and `error`, when given, receives the errno value.
    bool SaveFile(const char* path, int* error = nullptr) const;

    // Both loads keep only the root element of what they read (comments,
    // DOCTYPE and the like around it are dropped, and so are declarations
    // and unknown markup inside it); a declaration that was read is
    // replaced by the one this object writes.
    //
    // Replaces the document with the one in the first `length` bytes of
    // `text`. Reading stops at the root's end tag or at the first NUL byte,
    // so a terminating NUL or anything after the root is not read. A byte
    // that does not belong to a well-formed UTF-8 sequence is read as the
    // Latin-1 character of that number (TinyXML would take a stray lead
    // byte with the bytes after it, up to past the end of the text).
    // Truncated or malformed text leaves the document empty without current
    // element and returns false.
    bool LoadFromBuffer(const char* text, unsigned int length);
    // Prints the document compactly (no line breaks nor indentation) with
    // one NUL byte after it into a new[] buffer for the caller, who frees it
    // with delete[]; its size is the text length + 1. False, with `out`
    // untouched, when printing failed.
    bool SaveToBuffer(char*& out) const;

    // Appends the declaration and an empty root element of that name and
    // makes the document's first element current. Meant for an empty
    // document (after a failed load): on a document that has a root, the
    // old root stays current.
    void CreateDocument(const char* rootName);

private:
    void Reset();
    // Drops every top-level node but the root, and every declaration and
    // unknown markup inside it; when a declaration was among the top-level
    // nodes, the standard declaration is put in front of the root. The root
    // becomes current.
    void KeepOnlyRoot(TiXmlElement* root);
};

} // namespace Serialization
} // namespace Zarvo
