#pragma once

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{
namespace Detail
{

// The texts of the descriptions (parameter, curve, surface, product) are
// their own new[] copies, released with delete[].

// A new[] copy of the text, or null for null.
char* DuplicateText(const char* text);

// Replaces the held copy by a copy of `text`. The copy is made first: the
// new text may be the held one.
void ReplaceText(char*& field, const char* text);

} // namespace Detail
} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
