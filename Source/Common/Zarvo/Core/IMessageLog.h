#pragma once

namespace Zarvo
{
namespace Core
{

// Where parsers and loaders report problems instead of failing silently.
// The code is the message's kind: 0 error, 1 warning, 2 information. The
// level is a verbosity compared with the log's threshold; messages of this
// system are logged with level 0.
class IMessageLog
{
public:
    // A null text is logged as an empty text.
    virtual void Log(int code, const char* text, unsigned int level) = 0;
    virtual ~IMessageLog() = default;
    virtual void Clear() = 0;
    // Removes every message of `code`; the others keep their order.
    virtual void RemoveCode(int code) = 0;
    virtual unsigned int GetCount() const = 0;
    virtual unsigned int GetCodeCount(int code) const = 0;
};

} // namespace Core
} // namespace Zarvo
