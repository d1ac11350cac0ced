// A controller plug-in of the oldest kind: string resources and no exports,
// so every call through the driver wrapper takes its default.
namespace {
[[maybe_unused]] int unused;
}
