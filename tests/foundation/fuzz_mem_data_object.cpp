// The in-memory and incremental readers of stored state on arbitrary bytes:
// an XML document (as a host chunk holds it) read into the in-memory stream
// and its value holders, in the element and the typed layout. Whatever is
// read is written out again, into XML and into incremental snapshots, and
// must read back the same way: the same number of values, and a second
// snapshot written against the first counts as identical.

#include "FuzzSupport.h"

#include <cstring>
#include <memory>

#include "Zarvo/Serialization/IncrementalDataObject.h"
#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/Serialization/XmlDataObject.h"

using namespace Zarvo::Serialization;

namespace
{

void ReadEveryKind(const IReadDataStream& stream, const char* name)
{
    bool b = false;
    int i = 0;
    float f = 0.0f;
    double d = 0.0;
    stream.ReadBool(name, b);
    stream.ReadInt(name, i);
    stream.ReadFloat(name, f);
    stream.ReadDouble(name, d);
    char* text = nullptr;
    if (stream.ReadString(name, text) && text != nullptr)
        (void)std::strlen(text);
    delete[] text;
    void* data = nullptr;
    int size = -1;
    if (stream.ReadData(name, data, size))
        ZARVO_FUZZ_CHECK(size >= 0 && (size == 0) == (data == nullptr), "a block read gives its size");
    delete[] static_cast<unsigned char*>(data);
}

// Lists the names an in-memory stream holds (its Serialize writes each as
// "ItemName<i>") and reads each of them in every kind from the stream.
class CNameCollector : public IWriteDataStream
{
public:
    explicit CNameCollector(const IReadDataStream& source, int depth) : m_source(source), m_nDepth(depth) {}

    bool WriteBool(const char*, const bool&) override { return true; }
    bool WriteInt(const char*, const int&) override { return true; }
    bool WriteFloat(const char*, const float&) override { return true; }
    bool WriteDouble(const char*, const double&) override { return true; }
    bool WriteString(const char* name, const char* value) override
    {
        if (std::strncmp(name, "ItemName", 8) == 0 && value != nullptr)
        {
            ReadEveryKind(m_source, value);
            if (m_nDepth < 32)
            {
                CMemDataObject nested;
                if (m_source.ReadObject(value, nested))
                {
                    CNameCollector inner(nested, m_nDepth + 1);
                    nested.Serialize(inner);
                }
            }
        }
        return true;
    }
    bool WriteData(const char*, const void*, int) override { return true; }
    bool WriteObject(const char*, const ISerialize&) override { return true; }

private:
    const IReadDataStream& m_source;
    int m_nDepth;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (int mode : {kXmlElements, kXmlTypedElements})
    {
        CXmlDataObject document("Root", mode);
        if (!document.LoadFromBuffer(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size)))
            continue;

        CMemDataObject state;
        const bool complete = state.DeSerialize(document);
        CNameCollector reader(state, 0);
        state.Serialize(reader);

        // Through XML again.
        CXmlDataObject printed("Root", mode);
        const bool written = state.Serialize(printed);
        CMemDataObject again;
        const bool reread = again.DeSerialize(printed);
        if (complete && written)
        {
            ZARVO_FUZZ_CHECK(reread, "a complete state reads back from its own XML");
            ZARVO_FUZZ_CHECK(again.GetCount() == state.GetCount(), "the XML copy holds every value");
        }

        // Through incremental snapshots: a second snapshot of the same state
        // against the first one is identical and reads back whole.
        CIncrementalMemDataObject first;
        const bool firstWritten = state.Serialize(first);
        CIncrementalMemDataObject second(&first);
        const bool secondWritten = state.Serialize(second);
        ZARVO_FUZZ_CHECK(firstWritten == secondWritten, "the same state writes the same way twice");
        if (secondWritten)
            ZARVO_FUZZ_CHECK(second.IsIdentical(), "an unchanged state is identical to its base");
        CMemDataObject fromSnapshot;
        const bool snapshotRead = fromSnapshot.DeSerialize(second);
        if (complete && secondWritten)
        {
            ZARVO_FUZZ_CHECK(snapshotRead, "a complete state reads back from its snapshot");
            ZARVO_FUZZ_CHECK(fromSnapshot.GetCount() == state.GetCount(), "the snapshot holds every value");
        }
        CNameCollector snapshotReader(second, 0);
        state.Serialize(snapshotReader);
    }
    return 0;
}
