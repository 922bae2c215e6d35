// Methods, getters, setters, constructors and static initializers: a header
// line, and the body the instruction engine prints between braces.
#pragma once

#include <cstdint>
#include <string>

#include "abc/traits.h"

namespace tolvask {

struct PrintContext;

// Prints the initializer and the methods, getters and setters of one trait
// list in list order, separated by empty lines. `initializer` is the method of
// the constructor (`iinit`) or of the static initializer (`cinit`);
// `className` is the multiname of the class's instance name. With
// `initializerOnly` and `isStatic` only the static initializer is printed;
// without `initializerOnly` a static pass starts at the first trait, an
// instance pass with the constructor; an interface has no initializer. Returns
// whether it printed a method or a constructor: the static initializer does
// not count.
bool printMethods(PrintContext& context, int indent, const TraitList& traits, bool isStatic, std::uint32_t initializer,
                  std::uint32_t className, bool isInterface, bool initializerOnly);

// Prints a function a script defines at `indent`, its header starting with
// `accessWord` ("public ", or nothing outside the package block): a
// package-level function, getter or setter, of trait kind method, getter,
// setter or function.
void printScriptFunction(PrintContext& context, int indent, const TraitsInfo& trait, const std::string& accessWord);
// The method of such a function's trait (method, getter, setter or function).
std::uint32_t scriptFunctionMethod(const TraitsInfo& trait);

// Prints one method at `indent`. `trait` is null for an initializer and for a
// nested function; a static initializer prints its statements alone, an
// interface method a declaration ending in ";", every other method its header
// and its body in braces. A nested function `asValue` is a function
// expression stored in a variable named `name`.
void printMethod(PrintContext& context, int indent, bool nested, std::uint32_t className, std::uint32_t method,
                 const std::string& name, bool isStatic, bool isInterface, const TraitMethodInfo* trait,
                 bool isInitializer, bool asValue = false);

}  // namespace tolvask
