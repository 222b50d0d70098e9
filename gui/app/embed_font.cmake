# Writes OUTPUT: a source file holding the bytes of FONT as aem::kEmbeddedFont.
file(READ ${FONT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from ${FONT}; do not edit.\n"
"#include \"gui/app/embedded_font.h\"\n\n"
"namespace aem {\nnamespace {\nconst unsigned char kBytes[${size}] = {\n${bytes}\n};\n}  // namespace\n"
"const std::span<const unsigned char> kEmbeddedFont(kBytes, ${size});\n}  // namespace aem\n")
