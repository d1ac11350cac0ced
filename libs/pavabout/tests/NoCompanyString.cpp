// An about-box library without a string table: the company key's reader finds
// the library but no company string in it.
namespace {
[[maybe_unused]] const int kNothingHere = 0;
}
