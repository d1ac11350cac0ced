// A plug-in whose version texts are malformed and that exports nothing.
namespace {
[[maybe_unused]] int unused;
}
