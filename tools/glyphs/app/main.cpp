// The font editor program.
#include "GlyphBenchApp.h"

int main(int argc, char** argv) { return glyphs::app::GlyphBenchMain(argc, argv); }
