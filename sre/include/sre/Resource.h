#pragma once

#include <map>
#include <set>
#include <string>

namespace sre {

// Places the text store looks in; every caller in the system passes All.
enum class ResourceSource { BuiltIn = 1, File = 2, Memory = 4, All = 7 };

// The process-wide store of named texts (shader stages and their includes). A lookup tries
// texts set in memory, then a file of that name in the working directory, then the texts
// compiled into the kit.
class TextResourceStore {
  public:
    TextResourceStore() = delete;

    // The text under the key, or an empty string when no selected place has it.
    static std::string loadText(std::string key, ResourceSource source);
    static void set(std::string key, std::string text);
    // Forgets the texts set in memory; the built-in texts stay.
    static void reset();
    // The keys of the memory and built-in places (files are never listed).
    static std::set<std::string> getKeys(ResourceSource source);
};

// The built-in texts (generated from the kit's shader sources at build time).
std::map<std::string, std::string> builtInShaderTexts();

}  // namespace sre
