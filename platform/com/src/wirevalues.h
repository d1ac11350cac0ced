#pragma once
// Automation values on the wire: a VARIANT is its type (16 bits) and its
// value (scalars in their own width, texts as a count and UTF-16 units,
// one-dimensional arrays as lower bound, count and elements). A type this
// layer does not carry is refused, never guessed at.

#include <com/channel.h>
#include <com/oleauto.h>

namespace com::remote {

// False for a value of a type that cannot cross; nothing is written then.
bool writeVariant(channel::Writer& out, const VARIANT& value);
// False for a malformed value; `value` is then left empty.
bool readVariant(channel::Reader& in, VARIANT& value);

}  // namespace com::remote
