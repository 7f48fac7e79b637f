#pragma once
// Registers every component type of the game, so that scene and template files can name them.

namespace sg {

class TypeRegistry;
void registerGameTypes(TypeRegistry& types);

}  // namespace sg
