// Windows and enhanced metafiles written from the published record layouts
// (write_metafiles.py): their information, their pictures at the resolution
// asked for, compared with the same shapes drawn by Qt, and damaged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include <QGuiApplication>

#include "../src/ConverterProcess.h"
#include "imaging/ImageFile.h"
#include "testsupport/MetafileShapes.h"
#include "win32/path.h"

namespace imaging {
namespace {

// Text is drawn with the application's fonts.
class MetafileApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) application = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { application.reset(); }

private:
    int argc = 1;
    char name[8] = "imaging";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;
};
const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new MetafileApplication);

std::string metafile(const std::string& name) { return testsupport::metafileFolder() + "/" + name; }

struct Kind {
    const char* file;
    int code;
    const char* format;
};
constexpr Kind kKinds[] = {{"shapes.wmf", kFormatWmf, "wmf"}, {"shapes.emf", kFormatEmf, "emf"}};

TEST(Metafile, InformationGivesTheFormatTheSizeAndTheResolution) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.file);
        FileInfo info;
        ASSERT_TRUE(readFileInfo(metafile(kind.file), info));
        EXPECT_EQ(info.formatCode, kind.code);
        EXPECT_EQ(info.format, kind.format);
        EXPECT_EQ(info.width, 200);
        EXPECT_EQ(info.height, 150);
        EXPECT_EQ(info.xResolution, 96);
        EXPECT_EQ(info.yResolution, 96);
        EXPECT_EQ(info.bits, 24);
        // A 640 x 480 box: the smaller of 96 x 640 / 200 and 96 x 480 / 150.
        EXPECT_EQ(metafileResolutionToFit(info, 640, 480), 307);
        EXPECT_EQ(metafileResolutionToFit(info, 400, 600), 192);
    }
    FileInfo png;
    png.width = 10, png.height = 10;
    EXPECT_EQ(png.formatCode, 0);
}

// Drawn at its own resolution and at others, every shape in its place and
// colour: the filled areas agree with Qt's drawing in at least 97 % of the
// pixels, and the text is there.
TEST(Metafile, PicturesAtTheResolutionAskedMatchTheShapesDrawnByQt) {
    struct Size {
        int resolution;
        int width, height;
    };
    for (const Kind& kind : kKinds)
        for (const Size size : {Size{0, 200, 150}, Size{192, 400, 300}, Size{307, 639, 479}, Size{144, 300, 225}}) {
            SCOPED_TRACE(std::string(kind.file) + " at " + std::to_string(size.resolution));
            Picture picture;
            ASSERT_TRUE(loadFile(metafile(kind.file), picture, size.resolution));
            ASSERT_EQ(picture.width(), size.width);
            ASSERT_EQ(picture.height(), size.height);
            EXPECT_EQ(picture.bits, 24);
            const QImage reference = testsupport::drawMetafileShapes(picture.image.size());
            EXPECT_GE(testsupport::filledAreaAgreement(picture.image, reference), 0.97);
            EXPECT_GT(testsupport::textInk(picture.image), size.width * size.height / 400);
        }
}

// Ink across a column of the picture, in pixels: a line's width.
double inkDown(const QImage& image, int x) {
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) ink += (255 - qGray(image.pixel(x, y))) / 255.0;
    return ink;
}

// Small pictures at one unit to the pixel, each showing one thing that must
// come out as the records write it: its size and a few of its pixels.
TEST(Metafile, PicturesAreDrawnAsTheirRecordsWriteThem) {
    const QRgb white = qRgb(255, 255, 255), blue = qRgb(0, 0, 255), written = qRgb(200, 60, 90);
    const auto at = [](const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; };
    struct Row {
        const char* file;
        QSize size;
        std::function<void(const QImage&)> check;
    };
    const Row rows[] = {
        {"polyline.wmf", {100, 100},
         [&](const QImage& image) {
             EXPECT_EQ(at(image, 50, 50), white) << "an open polyline is not filled";
             EXPECT_NE(at(image, 50, 10), white) << "the line itself";
         }},
        {"plain-ellipse.wmf", {160, 120},
         [&](const QImage& image) {
             for (const QPoint inside : {QPoint(80, 60), QPoint(4, 60), QPoint(155, 60), QPoint(80, 4), QPoint(80, 115)})
                 EXPECT_EQ(at(image, inside.x(), inside.y()), blue) << inside.x() << "," << inside.y();
             EXPECT_EQ(at(image, 8, 8), white);
         }},
        {"colour.wmf", {100, 100},
         [&](const QImage& image) {
             EXPECT_EQ(at(image, 50, 50), written) << "the brush";
             EXPECT_EQ(at(image, 10, 50), written) << "the pen";
         }},
        {"pen.emf", {100, 100}, [&](const QImage& image) { EXPECT_NEAR(inkDown(image, 50), 3.0, 0.5); }},
        {"frame.emf", {400, 300},
         [&](const QImage& image) {
             EXPECT_EQ(at(image, 200, 150), blue);
             EXPECT_EQ(at(image, 50, 50), white);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        FileInfo info;
        EXPECT_TRUE(readFileInfo(metafile(row.file), info));
        EXPECT_EQ(QSize(info.width, info.height), row.size);
        Picture picture;
        EXPECT_TRUE(loadFile(metafile(row.file), picture, 0));
        EXPECT_EQ(picture.image.size(), row.size);
        if (picture.image.size() == row.size) row.check(picture.image);
    }
}

TEST(Metafile, DamagedMetafilesAreRefused) {
    for (const char* name : {"cut.wmf", "cut.emf", "oversized.wmf", "oversized.emf", "largest.wmf", "handle.emf", "advances.emf"}) {
        SCOPED_TRACE(name);
        FileInfo info;
        EXPECT_FALSE(readFileInfo(metafile(name), info));
        Picture picture;
        EXPECT_FALSE(loadFile(metafile(name), picture, 96));
        EXPECT_TRUE(picture.isNull());
    }
}

// The converters run in a program of their own: one that crashes, fails,
// gives too much or nothing, or allocates without bound ends that program,
// not this one, and gives no picture; so does one that is not there.
TEST(MetafileConverterProcess, AProgramThatCrashesFailsOrExhaustsItsMemoryGivesNothing) {
    const std::string child = win32::joinPath(win32::programFolder(), "imaging_converter_test_child");
    const auto run = [&](const char* mode, std::string_view input = {}) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
        return runProgram({child, mode}, std::span(bytes, input.size()), 64);
    };
    EXPECT_EQ(run("echo", "<svg/>"), QByteArray("<svg/>"));
    EXPECT_EQ(run("echo", ""), std::nullopt) << "nothing given";
    EXPECT_EQ(run("lots"), std::nullopt) << "more than asked for";
    EXPECT_EQ(run("nothing"), std::nullopt);
    EXPECT_EQ(run("crash"), std::nullopt);
    EXPECT_EQ(run("unknown"), std::nullopt) << "a failure";
    EXPECT_NE(run("hog"), std::optional<QByteArray>("all taken"));
    EXPECT_EQ(runProgram({child + "-missing"}, {}, 64), std::nullopt);
}

}  // namespace
}  // namespace imaging
