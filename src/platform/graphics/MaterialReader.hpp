#pragma once
// The "material" and "color" members every drawing component's template entry shares:
// "material" names a shared material of the library (every copy of the template shares it,
// and a colour theme recolours it); with "color" as well the component gets its own copy of
// that material in that colour instead.

#include <memory>

namespace engine {

class Material;
class MaterialLibrary;
class ReaderFields;

/// The material the entry in `f` asks for, `fallback` when it names none; nullptr once `f`
/// has failed.
std::shared_ptr<Material> readMaterial(ReaderFields& f, MaterialLibrary& library, const char* fallback);

}  // namespace engine
