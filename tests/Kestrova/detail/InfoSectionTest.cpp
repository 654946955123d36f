#include "Kestrova/detail/InfoSection.h"

#include "Kestrova/detail/InfoFormatters.h"
#include "KestrovaCore/ClipboardItem.h"
#include "Platform/x11/QtMainQueue.h"
#include "tests/support/Ports.h"
#include "tests/support/StoreFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gmock/gmock.h>

#include <functional>

namespace kestrova {

void PrintTo(const InfoRowData& row, std::ostream* stream) {
    *stream << row.label.toStdString() << ": " << row.value.toStdString();
}

namespace {

using Type = ClipboardItemType;
using testing::ElementsAre;

class CountingWorkspace final : public FakeWorkspace {
public:
    std::optional<ApplicationDescription> describe(const QString& bundleIdentifier) const override {
        ++descriptions;
        return FakeWorkspace::describe(bundleIdentifier);
    }

    mutable int descriptions = 0;
};

class InfoSectionTest : public testing::Test {
protected:
    static std::shared_ptr<ClipboardItem> item(Type type, const QString& content = u"content"_qs,
                                               const std::optional<QString>& sourceApp = {}) {
        return std::make_shared<ClipboardItem>(content, type, sourceApp, moment(0), false,
                                               ItemSource::clipboard);
    }

    QStringList labels(const ClipboardItem& shown) {
        section.show(shown);
        QStringList labels;
        for (const auto& row : section.rows())
            labels.append(row.label);
        return labels;
    }
    /// Null if there is no such row.
    QString value(const ClipboardItem& shown, const QString& label) {
        section.show(shown);
        const auto found = std::ranges::find(section.rows(), label, &InfoRowData::label);
        return found == section.rows().end() ? QString() : found->value;
    }

    QtMainQueue queue;
    CountingWorkspace workspace;
    InfoFormatters formatters{.byteCount = ByteCountFormatter(QLocale::c()),
                              .date = DateFormatter(QLocale::c())};
    int changes = 0;
    InfoSection section{{.mainQueue = queue, .workspace = workspace, .formatters = formatters},
                        [this] { ++changes; }};
};

// Which rows there are, in which order

struct SectionSample {
    const char* name;
    std::function<void(ClipboardItem&)> prepare;
    Type type;
    QStringList labels;

    friend void PrintTo(const SectionSample& sample, std::ostream* stream) { *stream << sample.name; }
};

class InfoRowsTest : public InfoSectionTest, public testing::WithParamInterface<SectionSample> {};

TEST_P(InfoRowsTest, StandInOrder) {
    const auto shown = item(GetParam().type);
    GetParam().prepare(*shown);
    EXPECT_EQ(labels(*shown), GetParam().labels);
}

void nothing(ClipboardItem&) {}
void size(ClipboardItem& item) {
    item.setWidth(3);
    item.setHeight(2);
}
void withPictureBytes(ClipboardItem& item) {
    item.setImageData(QByteArray(2000, 'p'));
}

INSTANTIATE_TEST_SUITE_P(
    All, InfoRowsTest,
    testing::Values(
        SectionSample{"Text", nothing, Type::text, {u"Content Type"_qs, u"Length"_qs, u"Copied"_qs}},
        SectionSample{"RichText", nothing, Type::rtf, {u"Content Type"_qs, u"Length"_qs, u"Copied"_qs}},
        SectionSample{"TextOfAnApplication",
                      [](ClipboardItem& item) { item.setSourceApp(u"editor"_qs); },
                      Type::text,
                      {u"Application"_qs, u"Content Type"_qs, u"Length"_qs, u"Copied"_qs}},
        SectionSample{"ImageWithAll",
                      [](ClipboardItem& item) {
                          size(item);
                          withPictureBytes(item);
                      },
                      Type::image,
                      {u"Content Type"_qs, u"Dimensions"_qs, u"Image Size"_qs, u"Copied"_qs}},
        SectionSample{
            "ImageWithoutData", size, Type::image, {u"Content Type"_qs, u"Dimensions"_qs, u"Copied"_qs}},
        SectionSample{"ImageWithoutDimensions",
                      withPictureBytes,
                      Type::image,
                      {u"Content Type"_qs, u"Image Size"_qs, u"Copied"_qs}},
        SectionSample{"ImageWithoutHeight",
                      [](ClipboardItem& item) { item.setWidth(3); },
                      Type::image,
                      {u"Content Type"_qs, u"Copied"_qs}},
        SectionSample{"ImageWithoutWidth",
                      [](ClipboardItem& item) { item.setHeight(3); },
                      Type::image,
                      {u"Content Type"_qs, u"Copied"_qs}},
        SectionSample{"FileWithSize",
                      [](ClipboardItem& item) { item.setFileSize(12); },
                      Type::file,
                      {u"Content Type"_qs, u"Path"_qs, u"File Size"_qs, u"Copied"_qs}},
        SectionSample{"FileWithoutSize", nothing, Type::file, {u"Content Type"_qs, u"Path"_qs, u"Copied"_qs}},
        SectionSample{"Link",
                      [](ClipboardItem& item) { item.setContent(u"https://example.org/a"_qs); },
                      Type::url,
                      {u"Content Type"_qs, u"Host"_qs, u"Copied"_qs}},
        SectionSample{"Color", nothing, Type::color, {u"Content Type"_qs, u"Copied"_qs}}),
    [](const auto& sample) { return std::string(sample.param.name); });

// Application

TEST_F(InfoSectionTest, AnItemWithoutSourceApplicationHasNoFirstRow) {
    EXPECT_EQ(labels(*item(Type::text)).first(), u"Content Type");
    EXPECT_EQ(labels(*item(Type::text, u"other"_qs, u""_qs)).first(), u"Content Type");
}

TEST_F(InfoSectionTest, TheApplicationIsCalledByItsName) {
    workspace.installed[u"org.example.Editor"_qs] = {.name = u"텍스트 편집기"_qs, .icon = {}};
    EXPECT_EQ(value(*item(Type::text, u"a"_qs, u"org.example.Editor"_qs), u"Application"_qs),
              u"텍스트 편집기");
}

TEST_F(InfoSectionTest, AnApplicationThatIsNotFoundIsCalledByItsIdentifier) {
    EXPECT_EQ(value(*item(Type::text, u"a"_qs, u"org.example.Gone"_qs), u"Application"_qs),
              u"org.example.Gone");
}

TEST_F(InfoSectionTest, AnApplicationIsLookedUpOnce) {
    workspace.installed[u"editor"_qs] = {.name = u"Editor"_qs, .icon = {}};
    for (const auto& content : {u"a"_qs, u"b"_qs, u"c"_qs})
        value(*item(Type::text, content, u"editor"_qs), u"Application"_qs);
    EXPECT_EQ(workspace.descriptions, 1);
}

TEST_F(InfoSectionTest, AnApplicationThatWasMissingIsFoundOnceItIsInstalled) {
    ASSERT_EQ(value(*item(Type::text, u"a"_qs, u"editor"_qs), u"Application"_qs), u"editor");
    workspace.installed[u"editor"_qs] = {.name = u"Editor"_qs, .icon = {}};
    EXPECT_EQ(value(*item(Type::text, u"b"_qs, u"editor"_qs), u"Application"_qs), u"Editor");
}

// Content type

TEST_F(InfoSectionTest, EachTypeHasItsWord) {
    const std::vector<std::pair<Type, QString>> words{{Type::text, u"Text"_qs},   {Type::rtf, u"Text"_qs},
                                                      {Type::image, u"Image"_qs}, {Type::file, u"File"_qs},
                                                      {Type::url, u"Link"_qs},    {Type::color, u"Color"_qs}};
    for (const auto& [type, word] : words)
        EXPECT_EQ(value(*item(type), u"Content Type"_qs), word);
}

// By type

TEST_F(InfoSectionTest, ATextOfTwelveCharactersShowsTwelveChars) {
    EXPECT_EQ(value(*item(Type::text, u"twelve chars"_qs), u"Length"_qs), u"12 chars");
    EXPECT_EQ(
        value(
            *item(
                Type::rtf,
                u"👩‍💻👩‍💻👩‍💻👩‍💻👩‍💻👩‍💻👩‍💻👩‍💻👩‍💻👩‍💻👩‍💻👩‍💻"_qs),
            u"Length"_qs),
        u"12 chars");
}

TEST_F(InfoSectionTest, TheLengthOfAHugeTextFollows) {
    const auto huge = item(Type::text, QString(TextLength::longestCountedAtOnce + 1, u'가'));
    EXPECT_EQ(value(*huge, u"Length"_qs), u"…");
    QElapsedTimer time;
    time.start();
    constexpr qint64 deadline = 20'000;
    while (changes == 0 && time.elapsed() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(value(*huge, u"Length"_qs), u"50001 chars");
}

TEST_F(InfoSectionTest, DimensionsStandBesideATimesSign) {
    const auto picture = item(Type::image);
    size(*picture);
    EXPECT_EQ(value(*picture, u"Dimensions"_qs), u"3 × 2");
}

TEST_F(InfoSectionTest, TheImageSizeIsThatOfItsData) {
    const auto picture = item(Type::image);
    withPictureBytes(*picture);
    EXPECT_EQ(value(*picture, u"Image Size"_qs), u"2 KB");
}

TEST_F(InfoSectionTest, ThePathIsTheContent) {
    EXPECT_EQ(value(*item(Type::file, u"/home/user/a b.txt"_qs), u"Path"_qs), u"/home/user/a b.txt");
}

TEST_F(InfoSectionTest, TheFileSizeIsACountOfBytes) {
    const auto file = item(Type::file);
    file->setFileSize(1'234'567);
    EXPECT_EQ(value(*file, u"File Size"_qs), u"1.2 MB");
    file->setFileSize(0);
    EXPECT_EQ(value(*file, u"File Size"_qs), u"Zero KB");
}

struct Link {
    const char16_t* text;
    const char16_t* host;

    friend void PrintTo(const Link& link, std::ostream* stream) {
        *stream << QString::fromUtf16(link.text).toStdString();
    }
};

class HostTest : public InfoSectionTest, public testing::WithParamInterface<Link> {};

TEST_P(HostTest, IsTheHostOfTheLink) {
    EXPECT_EQ(value(*item(Type::url, QString::fromUtf16(GetParam().text)), u"Host"_qs),
              QString::fromUtf16(GetParam().host));
}

INSTANTIATE_TEST_SUITE_P(WithHost, HostTest,
                         testing::Values(Link{u"https://example.org/path?q=1", u"example.org"},
                                         Link{u"http://localhost:8080/", u"localhost"},
                                         Link{u" https://example.org \n", u"example.org"},
                                         Link{u"https://user:word@example.org", u"example.org"},
                                         Link{u"http://[::1]/", u"::1"}));

TEST_F(InfoSectionTest, ALinkWhoseTextHasNoHostHasNoHostRow) {
    for (const auto& text :
         {u"mailto:someone@example.org"_qs, u"no address"_qs, u"http://["_qs, u"file:///tmp"_qs})
        EXPECT_THAT(labels(*item(Type::url, text)), ElementsAre(u"Content Type"_qs, u"Copied"_qs))
            << text.toStdString();
}

// Copied

TEST_F(InfoSectionTest, CopiedIsTheMomentOfTheCopy) {
    EXPECT_EQ(value(*item(Type::color), u"Copied"_qs), formatters.date.string(moment(0)));
}

// While it is shown

TEST_F(InfoSectionTest, NothingIsMadeAnewWhileNothingHasChanged) {
    const auto shown = item(Type::text, u"a"_qs, u"editor"_qs);
    EXPECT_TRUE(section.show(*shown));
    EXPECT_FALSE(section.show(*shown));
    shown->setPinned(true);
    EXPECT_FALSE(section.show(*shown));
}

TEST_F(InfoSectionTest, AChangeOfTheItemIsFollowed) {
    const auto shown = item(Type::text, u"a"_qs);
    section.show(*shown);
    shown->setContent(u"ab"_qs);
    EXPECT_TRUE(section.show(*shown));
    EXPECT_EQ(value(*shown, u"Length"_qs), u"2 chars");
    shown->setType(Type::url);
    EXPECT_TRUE(section.show(*shown));
    EXPECT_EQ(value(*shown, u"Content Type"_qs), u"Link");
}

TEST_F(InfoSectionTest, WhatIsForgottenIsGone) {
    section.show(*item(Type::text));
    section.forget();
    EXPECT_TRUE(section.rows().empty());
}

} // namespace
} // namespace kestrova
