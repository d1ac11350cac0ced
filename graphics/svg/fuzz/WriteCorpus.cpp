// Writes the fuzz corpus: documents saved by the library itself, from the
// editor's export shape to nested groups, comments, escaped values and long,
// wrapped attribute lists.
#include <cstdio>
#include <filesystem>
#include <string>

#include "DOMCommentNode.h"
#include "SVGDocument.h"
#include "SVGElement.h"

namespace {

void exportSample(SVGDocument& document) {
    SVGSVGElement* root = document.getRootElement();
    root->setAttributeValue(4, SVGLength(320));
    root->setAttributeValue(3, SVGLength(240));
    // Nothing here deletes the element: once appended it belongs to its parent, and destroying the
    // document frees the whole tree.
    auto* rect = new SVGRectElement;
    root->appendChild(rect);
    rect->setAttributeValue(11, SVGLength(10));
    rect->setAttributeValue(12, SVGLength(10));
    rect->setAttributeValue(4, SVGLength(100));
    rect->setAttributeValue(3, SVGLength(50));
    SVGPaint black;
    black.setRGBValue(0);
    // The attribute keeps a clone, so the local paint may go out of scope when the function
    // returns.
    rect->setAttributeValue(23, black);
    rect->setAttributeValue(24, SVGLength(1));
    rect->setAttributeString(22, "none");
}

void shapes(SVGDocument& document) {
    SVGSVGElement* root = document.getRootElement();
    auto* line = new SVGLineElement;
    root->appendChild(line);
    line->setAttributeValue(7, 1);
    // The literal's type picks the overload: int above, double here, float for -3.25f. Each ends
    // up as a 32-bit float, which holds 2.5 and -3.25 exactly.
    line->setAttributeValue(8, 2.5);
    line->setAttributeValue(9, -3.25f);
    line->setAttributeValue(10, 4);
    line->setAttributeString(23, "rgb(10, 20, 30)");
    auto* ellipse = new SVGEllipseElement;
    root->appendChild(ellipse);
    ellipse->setAttributeValue(13, 50);
    ellipse->setAttributeValue(14, 60);
    ellipse->setAttributeValue(16, 7);
    ellipse->setAttributeValue(17, 8);
    ellipse->setAttributeString(22, "#00ff00");
    ellipse->setAttributeString(31, "0.5");
    auto* comment = new DOMCommentNode;
    // XML forbids two hyphens in a row inside a comment, so this text puts such a pair before the
    // writer.
    comment->setComment("exported -- page 1");
    root->appendChild(comment);
}

void nestedGroups(SVGDocument& document) {
    DOMNode* node = document.getRootElement();
    for (int level = 0; level < 40; ++level) {
        auto* group = new SVGGElement;
        node->appendChild(group);
        group->setAttributeString(2, ("g" + std::to_string(level)).c_str());
        // Moving down to the new group makes the next one its child, giving a chain from g0 to
        // g39; the rect below lands in g39.
        node = group;
    }
    auto* rect = new SVGRectElement;
    node->appendChild(rect);
    rect->setAttributeString(5, "fill:rgb(1,2,3);stroke:none;stroke-width:2");
}

void plainElements(SVGDocument& document) {
    auto* text = new DOMElement("text");
    text->setAttribute("x", "1");
    // The ampersand and angle brackets are markup characters, which have to be written as
    // entities.
    text->setAttribute("font-family", "Sans & <Serif>");
    text->setAttribute("transform", "matrix(1 0 0 1 5 5)");
    document.getRootElement()->appendChild(text);
    auto* polyline = new DOMElement("polyline");
    std::string points;
    // Builds "0,0 1,2 2,4 " up to "59,118 ", 355 bytes in one value, well past the writer's wrap
    // column of 100.
    for (int i = 0; i < 60; ++i) points += std::to_string(i) + "," + std::to_string(i * 2) + " ";
    polyline->setAttribute("points", points.c_str());
    polyline->setAttribute("style", "fill:none;stroke:rgb(0,0,255)");
    document.getRootElement()->appendChild(polyline);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    // A lambda without captures converts to a plain function pointer, so the empty sample fits the
    // same table as the named builders.
    const struct {
        const char* name;
        void (*build)(SVGDocument&);
    } samples[] = {
        {"empty.svg", [](SVGDocument&) {}},
        {"export.svg", exportSample},
        {"shapes.svg", shapes},
        {"nested.svg", nestedGroups},
        {"plain.svg", plainElements},
    };
    for (const auto& sample : samples) {
        // A new document for each sample keeps nodes from carrying over into the next file.
        SVGDocument document;
        sample.build(document);
        // save gives 1 on success. The first failure ends the run with exit code 1, leaving the
        // files already written in place.
        if (document.save((folder / sample.name).string().c_str()) != 1) {
            std::fprintf(stderr, "cannot write %s\n", sample.name);
            return 1;
        }
    }
    return 0;
}
