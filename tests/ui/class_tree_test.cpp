// The class tree: its items in the order tolvask-cli list prints them, and
// the check boxes, which carry a tick or a clear to everything below.
#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidgetItem>

#include "support/hostile_swf.h"
#include "support/swf_writer.h"
#include "ui/class_tree_widget.h"
#include "ui_fixture.h"

namespace tolvask {
namespace {

using namespace testing;

// Builds trees from SWF bytes made in memory and checks them in two ways: against literal outlines
// and against what tolvask-cli prints for the same file. Each test opens its bytes first, because
// the item pointers that itemAt returns belong to the document opened last. The check box tests
// then change one item and read the whole document back with tickedTexts, which gives the ticked
// items from the top down, so a tick that reaches too far shows as well as one that falls short.
// The last test replaces the direct state change with real mouse clicks.
class ui_ClassTree : public WindowTest {};

TEST_F(ui_ClassTree, PackagesComeFirstThenClassesThenNestedDocuments) {
    std::string path = openBytes("sample.swf", sampleSwf());
    ASSERT_EQ(window->classTree()->topLevelItemCount(), 1);
    EXPECT_EQ(treeOutline(window->documentItem()),
              "sample.swf\n"
              "  DoABC [main]\n"
              "    a\n"
              "      b\n"
              "        Alpha = a.b.Alpha\n"
              "        Zeta = a.b.Zeta\n"
              "      Delta = a.Delta\n"
              "    Top = Top\n"
              "  DefineBinaryData [7]\n"
              "    DoABC [inner]\n"
              "      inner\n"
              "        Hidden = inner.Hidden\n");
    // The plain list has only indented texts, without the names after "=", so the outline with
    // qualified names is compared with the JSON form as well.
    EXPECT_EQ(treeText(window->documentItem()), cli("list " + shellQuote(path)).output);
    EXPECT_EQ(treeOutline(window->documentItem()), jsonOutline(cli("list --json " + shellQuote(path)).output));
    // The document and its DoABC items open at once; packages stay closed.
    EXPECT_TRUE(window->documentItem()->isExpanded());
    EXPECT_TRUE(itemAt(window->documentItem(), {"DoABC [main]"})->isExpanded());
    EXPECT_FALSE(itemAt(window->documentItem(), {"DoABC [main]", "a"})->isExpanded());
    // Every box starts clear.
    EXPECT_EQ(tickedTexts(window->documentItem()), QStringList());
}

TEST_F(ui_ClassTree, ADoAbcTagWithoutClassesHasNoChildren) {
    AbcWriter empty;
    AbcWriter full;
    // An empty package name puts the class straight under its DoABC item, with no package item
    // between them.
    full.addSimpleClass("", "Lone");
    openBytes("two.swf", swfFile({doAbcTag("empty", empty.build()), doAbcTag("full", full.build()), endTag()}));
    EXPECT_EQ(treeText(window->documentItem()),
              "two.swf\n"
              "  DoABC [empty]\n"
              "  DoABC [full]\n"
              "    Lone\n");
}

TEST_F(ui_ClassTree, NamesFromTheFileShowEscapedAsListPrintsThem) {
    std::string forged = openBytes("forged.swf", forgedNamesSwf());
    std::string text = treeText(window->documentItem());
    EXPECT_EQ(text, cli("list " + shellQuote(forged)).output);
    EXPECT_NE(text.find("    Evil\\n      com.evil.Backdoor\n"), std::string::npos) << text;
    // 0x1b is the escape byte that starts terminal control sequences, so it must not reach the
    // output as it is.
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
}

TEST_F(ui_ClassTree, AFiftyThousandSegmentPackageShowsTheBoundedTree) {
    std::string deep = openBytes("deep.swf", deepPackageSwf(50000));
    EXPECT_EQ(treeText(window->documentItem()), cli("list " + shellQuote(deep)).output);
}

// Sets a box as a click on it does: the tree hears of the change and
// carries it on.
void setBox(QTreeWidgetItem* item, Qt::CheckState state) {
    item->setCheckState(0, state);
}

TEST_F(ui_ClassTree, TickingAnItemTicksEverythingBelowItAndClearingClearsIt) {
    struct Row {
        QStringList item;  // texts from the document item down
        QStringList ticked;
    };
    // Ticks go down only: ticking b takes Alpha and Zeta with it, but neither its parent a nor its
    // sibling Delta. The row with an empty path stands for the document item itself.
    const Row rows[] = {
        {{"DoABC [main]", "a"}, {"a", "b", "Alpha", "Zeta", "Delta"}},
        {{"DoABC [main]", "a", "b"}, {"b", "Alpha", "Zeta"}},
        {{"DoABC [main]", "a", "b", "Alpha"}, {"Alpha"}},
        {{"DoABC [main]"}, {"DoABC [main]", "a", "b", "Alpha", "Zeta", "Delta", "Top"}},
        {{"DefineBinaryData [7]"}, {"DefineBinaryData [7]", "DoABC [inner]", "inner", "Hidden"}},
        {{},
         {"sample.swf", "DoABC [main]", "a", "b", "Alpha", "Zeta", "Delta", "Top", "DefineBinaryData [7]",
          "DoABC [inner]", "inner", "Hidden"}},
    };
    openBytes("sample.swf", sampleSwf());
    QTreeWidgetItem* document = window->documentItem();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item.join('/').toStdString());
        QTreeWidgetItem* item = itemAt(document, row.item);
        ASSERT_NE(item, nullptr);
        setBox(item, Qt::Checked);
        EXPECT_EQ(tickedTexts(document), row.ticked);
        // The rows share one document, so each has to leave every box clear for the next.
        setBox(item, Qt::Unchecked);
        EXPECT_EQ(tickedTexts(document), QStringList());
    }
}

TEST_F(ui_ClassTree, ClearingAPackageClearsClassesTickedBeforeIt) {
    openBytes("sample.swf", sampleSwf());
    QTreeWidgetItem* document = window->documentItem();
    // Zeta, Delta and Top are ticked one by one, and the packages above them stay clear.
    setBox(itemAt(document, {"DoABC [main]", "a", "b", "Zeta"}), Qt::Checked);
    setBox(itemAt(document, {"DoABC [main]", "a", "Delta"}), Qt::Checked);
    setBox(itemAt(document, {"DoABC [main]", "Top"}), Qt::Checked);
    EXPECT_EQ(tickedTexts(document), QStringList({"Zeta", "Delta", "Top"}));
    // Ticking a package that already holds ticked classes, then clearing it.
    QTreeWidgetItem* a = itemAt(document, {"DoABC [main]", "a"});
    setBox(a, Qt::Checked);
    EXPECT_EQ(tickedTexts(document), QStringList({"a", "b", "Alpha", "Zeta", "Delta", "Top"}));
    // Top is a sibling of a and not below it, so its own tick outlives the clearing.
    setBox(a, Qt::Unchecked);
    EXPECT_EQ(tickedTexts(document), QStringList({"Top"}));
    // Clearing one class of a ticked package leaves the package ticked.
    setBox(a, Qt::Checked);
    setBox(itemAt(a, {"b", "Alpha"}), Qt::Unchecked);
    EXPECT_EQ(tickedTexts(document), QStringList({"a", "b", "Zeta", "Delta", "Top"}));
    // Five items are ticked, but a and b are packages, so the count of ticked classes is 3: Zeta,
    // Delta and Top.
    EXPECT_EQ(window->classTree()->classItems(true).size(), 3);
}

TEST_F(ui_ClassTree, OpeningAndClosingAFolderLeavesTheBoxesAlone) {
    openBytes("sample.swf", sampleSwf());
    QTreeWidgetItem* document = window->documentItem();
    QTreeWidgetItem* a = itemAt(document, {"DoABC [main]", "a"});
    QTreeWidgetItem* b = itemAt(a, {"b"});
    // These steps make a mixed state. Ticking a ticks all below it, Alpha is cleared, clearing b
    // clears Zeta too, and Zeta is ticked again. This leaves a ticked above a clear b, and b clear
    // above a ticked Zeta, so a folder that passed its state on again would alter the list.
    setBox(a, Qt::Checked);
    setBox(itemAt(b, {"Alpha"}), Qt::Unchecked);
    setBox(b, Qt::Unchecked);
    setBox(itemAt(b, {"Zeta"}), Qt::Checked);
    const QStringList ticked = {"a", "Zeta", "Delta"};
    ASSERT_EQ(tickedTexts(document), ticked);
    // Opening and closing a folder changes its icon, which the tree also
    // hears of as a change of the item.
    for (QTreeWidgetItem* folder : {a, b, document}) {
        // The document starts open and the packages closed. Three calls make sure that each folder
        // both opens and closes, whichever way it started.
        folder->setExpanded(true);
        folder->setExpanded(false);
        folder->setExpanded(true);
        EXPECT_EQ(tickedTexts(document), ticked) << folder->text(0).toStdString();
    }
    // A new text is another change that is not a tick: b and Alpha must stay clear below the
    // ticked item.
    a->setText(0, QStringLiteral("renamed"));
    EXPECT_EQ(tickedTexts(document), QStringList({"renamed", "Zeta", "Delta"}));
}

TEST_F(ui_ClassTree, AClickOnAPackageBoxTicksEverythingBelowIt) {
    openBytes("sample.swf", sampleSwf());
    window->resize(800, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ui::ClassTreeWidget* tree = window->classTree();
    QTreeWidgetItem* b = itemAt(window->documentItem(), {"DoABC [main]", "a", "b"});
    // Package a starts closed, and an item in a closed folder has no rectangle. Scrolling to b
    // opens the folders above it and brings its row into view.
    tree->scrollToItem(b);

    // Where the style draws the box of the item.
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualItemRect(b);
    // The style lays out only the parts named here, and without the check indicator feature it
    // would give no box to click.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                      QStyleOptionViewItem::HasDecoration;
    option.text = b->text(0);
    option.icon = b->icon(0);
    option.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(16, 16);
    option.checkState = Qt::Unchecked;
    QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    ASSERT_TRUE(box.isValid());

    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // tree widget around it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    EXPECT_EQ(tickedTexts(window->documentItem()), QStringList({"b", "Alpha", "Zeta"}));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    EXPECT_EQ(tickedTexts(window->documentItem()), QStringList());
}

}  // namespace
}  // namespace tolvask
