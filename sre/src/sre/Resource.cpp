/*
 * Finds texts by key in three places: texts set at run time, files on disk, and the shader texts
 * built into the program. loadText() asks the places that the flags select in that order, so a
 * text given to set() hides a file or a built-in text of the same key until reset() drops it. The
 * run-time texts are one map shared by the whole program, with no lock around it.
 */
#include "sre/Resource.h"

#include <fstream>

namespace sre {

namespace {

// ResourceSource values are bit flags, so one argument can select several places; a single shared
// bit is enough.
bool selects(ResourceSource flags, ResourceSource place) {
    return (static_cast<int>(flags) & static_cast<int>(place)) != 0;
}

// Filled once during static initialization and constant afterwards, so reset() cannot lose a
// built-in text.
const std::map<std::string, std::string> builtInTexts = builtInShaderTexts();
std::map<std::string, std::string> memoryTexts;

}  // namespace

std::string TextResourceStore::loadText(std::string key, ResourceSource source) {
    if (selects(source, ResourceSource::Memory)) {
        auto found = memoryTexts.find(key);
        if (found != memoryTexts.end()) return found->second;
    }
    if (selects(source, ResourceSource::File)) {
        // A file that opens is the answer, even an empty one.
        std::ifstream file(key, std::ios::binary);
        if (file.is_open() && file.good()) {
            std::string text;
            file.seekg(0, std::ios::end);
            // tellg() gives -1 on failure, so the test below leaves the text empty for a failed
            // query as well as for an empty file. Binary mode makes this size equal the number of
            // bytes to read.
            const std::streamoff size = file.tellg();
            if (size > 0) {
                text.resize(static_cast<std::size_t>(size));
                file.seekg(0, std::ios::beg);
                file.read(text.data(), size);
            }
            return text;
        }
    }
    if (selects(source, ResourceSource::BuiltIn)) {
        auto found = builtInTexts.find(key);
        if (found != builtInTexts.end()) return found->second;
    }
    // A key found nowhere gives the same empty string as a text that is empty, and the caller
    // cannot tell them apart.
    return {};
}

void TextResourceStore::set(std::string key, std::string text) {
    memoryTexts[std::move(key)] = std::move(text);
}

void TextResourceStore::reset() {
    memoryTexts.clear();
}

// Keys present in both maps appear once, as the result is a set. Files are not listed, even when
// the flags select them.
std::set<std::string> TextResourceStore::getKeys(ResourceSource source) {
    std::set<std::string> keys;
    if (selects(source, ResourceSource::Memory)) {
        for (const auto& entry : memoryTexts) keys.insert(entry.first);
    }
    if (selects(source, ResourceSource::BuiltIn)) {
        for (const auto& entry : builtInTexts) keys.insert(entry.first);
    }
    return keys;
}

}  // namespace sre
