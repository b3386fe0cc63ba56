// The package library's first translation unit; the package files join it.
namespace TRAMEL {
namespace {
[[maybe_unused]] const char kLibraryName[] = "tramel_datamodel";
}
}  // namespace TRAMEL
