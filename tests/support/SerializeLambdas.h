#pragma once

// An object that writes what a callback writes, and one that reads with a
// callback: for tests that drive a data stream from a lambda.

#include "Zarvo/Serialization/Serializable.h"

#include <functional>
#include <utility>

namespace ZarvoTest
{

struct CLambdaWriter : Zarvo::Serialization::ISerialize
{
    explicit CLambdaWriter(std::function<bool(Zarvo::Serialization::IWriteDataStream&)> write)
        : m_write(std::move(write))
    {
    }
    bool Serialize(Zarvo::Serialization::IWriteDataStream& stream) const override { return m_write(stream); }
    std::function<bool(Zarvo::Serialization::IWriteDataStream&)> m_write;
};

struct CLambdaReader : Zarvo::Serialization::IDeSerialize
{
    explicit CLambdaReader(std::function<bool(const Zarvo::Serialization::IReadDataStream&)> read)
        : m_read(std::move(read))
    {
    }
    bool DeSerialize(const Zarvo::Serialization::IReadDataStream& stream) override { return m_read(stream); }
    std::function<bool(const Zarvo::Serialization::IReadDataStream&)> m_read;
};

} // namespace ZarvoTest
