// A controller plug-in that says it runs the old Simatic S5 protocol: its
// version string carries project code 1 and it exports nothing.
namespace {
[[maybe_unused]] int unused;
}
