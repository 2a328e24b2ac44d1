#pragma once
// The room props' level-data types (television, music player, vase, fireplace, eye in the wall). Needs
// "Furniture" registered first.
namespace sh {

class TypeRegistry;

void RegisterPropTypes(TypeRegistry& types);

}  // namespace sh
