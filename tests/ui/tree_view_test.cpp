// The ways of looking at the class tree: grouped by DoABC tag or merged (the
// View menu, remembered between runs), and the filter field above it.
#include <QAction>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTreeWidgetItem>

#include "export/class_tree.h"
#include "support/swf_writer.h"
#include "ui/class_tree_widget.h"
#include "ui/source_editor.h"
#include "ui_fixture.h"

namespace tolvask {
namespace {

using namespace testing;

class ui_TreeView : public WindowTest {
protected:
    // DoABC [one] and DoABC [two] share the package app and the name
    // app.Same; an SWF in DefineBinaryData [7] holds inner.Hidden.
    static Bytes twoTagSwf() {
        AbcWriter one;
        one.addSimpleClass("app", "Same");
        one.addSimpleClass("app.view", "Window");
        AbcWriter two;
        two.addSimpleClass("app", "Same");
        two.addSimpleClass("app", "Alone");
        two.addSimpleClass("", "Main");
        AbcWriter inner;
        inner.addSimpleClass("inner", "Hidden");
        Bytes nested = swfFile({doAbcTag("inner", inner.build()), endTag()});
        return swfFile({doAbcTag("one", one.build()), doAbcTag("two", two.build()),
                        defineBinaryDataTag(7, xzCompress(nested)), endTag()});
    }

    static constexpr const char* kMerged =
        "two.swf\n"
        "  app\n"
        "    view\n"
        "      Window = app.view.Window\n"
        "    Alone = app.Alone\n"
        "    Same = app.Same\n"
        "    Same = app.Same\n"
        "  Main = Main\n"
        "  DefineBinaryData [7]\n"
        "    inner\n"
        "      Hidden = inner.Hidden\n";

    QTreeWidgetItem* current() const { return window->classTree()->currentItem(); }
    std::string currentName() const {
        const ClassTreeNode* node = ui::ClassTreeWidget::classNodeOf(current());
        return node ? node->qualifiedName : std::string();
    }
    const TraitClassInfo* currentTrait() const {
        const ClassTreeNode* node = ui::ClassTreeWidget::classNodeOf(current());
        return node ? node->classTrait : nullptr;
    }

    // The items that show (not hidden, nor below a hidden item), in tree order.
    std::vector<QTreeWidgetItem*> shownItems() const {
        std::vector<QTreeWidgetItem*> shown;
        std::vector<QTreeWidgetItem*> pending{window->documentItem()};
        while (!pending.empty()) {
            QTreeWidgetItem* item = pending.back();
            pending.pop_back();
            if (item->isHidden()) {
                continue;
            }
            shown.push_back(item);
            for (int i = item->childCount(); i-- > 0;) {
                pending.push_back(item->child(i));
            }
        }
        return shown;
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (QTreeWidgetItem* item : shownItems()) {
            texts.append(item->text(0));
        }
        return texts;
    }

    // Types into the filter field and waits for the tree to be filtered.
    void typeFilter(const QString& text) {
        window->filterField()->setFocus();
        QTest::keyClicks(window->filterField(), text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->classTree()->filter() == window->filterField()->text(); }));
    }
};

TEST_F(ui_TreeView, GroupByDoAbcTagIsOnAtFirstAndRememberedForTheNextRun) {
    EXPECT_TRUE(window->groupByDoAbcTagAction()->isChecked());
    window->groupByDoAbcTagAction()->trigger();
    EXPECT_FALSE(window->groupByDoAbcTagAction()->isChecked());
    EXPECT_EQ(QSettings().value("view/groupByDoAbcTag"), QVariant(false));

    // The next window starts as this one was left, and opens files merged.
    PromptLog otherPrompts;
    ui::MainWindow next(std::make_unique<FakePrompts>(otherPrompts));
    EXPECT_FALSE(next.groupByDoAbcTagAction()->isChecked());
    std::string path = dir.write("two.swf", twoTagSwf());
    ASSERT_TRUE(next.openFile(fromBytes(path)));
    EXPECT_EQ(treeOutline(next.documentItem()), kMerged);

    next.groupByDoAbcTagAction()->trigger();
    EXPECT_EQ(QSettings().value("view/groupByDoAbcTag"), QVariant(true));
    ui::MainWindow third(std::make_unique<FakePrompts>(otherPrompts));
    EXPECT_TRUE(third.groupByDoAbcTagAction()->isChecked());
}

TEST_F(ui_TreeView, TheMergedTreeIsWhatListMergedPrints) {
    std::string path = openBytes("two.swf", twoTagSwf());
    const std::string grouped = treeOutline(window->documentItem());
    EXPECT_EQ(grouped, jsonOutline(cli("list --json " + shellQuote(path)).output));

    window->groupByDoAbcTagAction()->trigger();
    EXPECT_EQ(treeOutline(window->documentItem()), kMerged);
    EXPECT_EQ(treeText(window->documentItem()), cli("list --merged " + shellQuote(path)).output);
    EXPECT_EQ(treeOutline(window->documentItem()), jsonOutline(cli("list --merged --json " + shellQuote(path)).output));
    // The document and its top packages open at once.
    EXPECT_TRUE(window->documentItem()->isExpanded());
    EXPECT_TRUE(itemAt(window->documentItem(), {"app"})->isExpanded());

    window->groupByDoAbcTagAction()->trigger();
    EXPECT_EQ(treeOutline(window->documentItem()), grouped);
}

TEST_F(ui_TreeView, TogglingKeepsTheTickedItemsAndTheSelection) {
    openBytes("two.swf", twoTagSwf());
    QTreeWidgetItem* document = window->documentItem();
    // The second app.Same (of DoABC [two]) is selected and shown; the first
    // is ticked, as is the package app.view and the nested document.
    QTreeWidgetItem* secondSame = itemAt(document, {"DoABC [two]", "app", "Same"});
    window->classTree()->setCurrentItem(secondSame);
    ASSERT_TRUE(waitForSource());
    const TraitClassInfo* selected = currentTrait();
    ASSERT_NE(selected, nullptr);
    std::string shown = ui::editorBytes(*window->sourceEditor());
    ASSERT_NE(shown, "");
    itemAt(document, {"DoABC [one]", "app", "Same"})->setCheckState(0, Qt::Checked);
    itemAt(document, {"DoABC [one]", "app", "view"})->setCheckState(0, Qt::Checked);
    itemAt(document, {"DoABC [two]", "Main"})->setCheckState(0, Qt::Checked);
    const QStringList groupedTicks = {"view", "Window", "Same", "Main"};
    ASSERT_EQ(tickedTexts(document), groupedTicks);

    window->groupByDoAbcTagAction()->trigger();
    document = window->documentItem();
    ASSERT_EQ(treeOutline(document), kMerged);
    // The first Same is the ticked one; the package app was not ticked.
    EXPECT_EQ(tickedTexts(document), QStringList({"view", "Window", "Same", "Main"}));
    EXPECT_TRUE(ui::ClassTreeWidget::isTicked(document->child(0)->child(2)));
    EXPECT_FALSE(ui::ClassTreeWidget::isTicked(document->child(0)->child(3)));
    EXPECT_EQ(currentTrait(), selected);
    EXPECT_EQ(current(), document->child(0)->child(3));
    ASSERT_TRUE(waitForSource());
    EXPECT_EQ(ui::editorBytes(*window->sourceEditor()), shown);
    EXPECT_TRUE(window->saveCurrentAction()->isEnabled());

    // Back again: the same items as before.
    window->groupByDoAbcTagAction()->trigger();
    document = window->documentItem();
    EXPECT_EQ(tickedTexts(document), groupedTicks);
    EXPECT_EQ(current(), itemAt(document, {"DoABC [two]", "app", "Same"}));
    EXPECT_EQ(currentTrait(), selected);
}

TEST_F(ui_TreeView, APackageOfTheMergedTreeIsTickedWhenEveryPackageItMergesWas) {
    openBytes("two.swf", twoTagSwf());
    QTreeWidgetItem* document = window->documentItem();
    itemAt(document, {"DoABC [one]", "app"})->setCheckState(0, Qt::Checked);
    window->groupByDoAbcTagAction()->trigger();
    EXPECT_FALSE(ui::ClassTreeWidget::isTicked(itemAt(window->documentItem(), {"app"})));

    window->groupByDoAbcTagAction()->trigger();
    document = window->documentItem();
    itemAt(document, {"DoABC [one]", "app"})->setCheckState(0, Qt::Checked);
    itemAt(document, {"DoABC [two]", "app"})->setCheckState(0, Qt::Checked);
    window->groupByDoAbcTagAction()->trigger();
    EXPECT_EQ(tickedTexts(window->documentItem()), QStringList({"app", "view", "Window", "Alone", "Same", "Same"}));

    // A package ticked in the merged tree is ticked under every tag.
    window->groupByDoAbcTagAction()->trigger();
    EXPECT_TRUE(ui::ClassTreeWidget::isTicked(itemAt(window->documentItem(), {"DoABC [one]", "app"})));
    EXPECT_TRUE(ui::ClassTreeWidget::isTicked(itemAt(window->documentItem(), {"DoABC [two]", "app"})));
}

TEST_F(ui_TreeView, ASelectionThatIsNotInTheOtherTreeEmptiesTheEditor) {
    openBytes("two.swf", twoTagSwf());
    window->classTree()->setCurrentItem(itemAt(window->documentItem(), {"DoABC [two]"}));
    window->groupByDoAbcTagAction()->trigger();
    // The DoABC item is gone: its document is selected in its place.
    EXPECT_EQ(current(), window->documentItem());
    EXPECT_EQ(ui::editorBytes(*window->sourceEditor()), "");
    EXPECT_FALSE(window->saveCurrentAction()->isEnabled());
}

TEST_F(ui_TreeView, SaveSelectedAndSaveAllWorkOnTheMergedTree) {
    std::string path = openBytes("two.swf", twoTagSwf());
    window->groupByDoAbcTagAction()->trigger();
    itemAt(window->documentItem(), {"app", "view"})->setCheckState(0, Qt::Checked);
    itemAt(window->documentItem(), {"DefineBinaryData [7]"})->setCheckState(0, Qt::Checked);
    prompts.folder = fromBytes(folder("selected"));
    window->saveSelectedAction()->trigger();
    EXPECT_EQ(filesBelow(folder("selected")), std::set<std::string>({"app/view/Window.as", "inner/Hidden.as"}));
    EXPECT_EQ(readFile(folder("selected/app/view/Window.as")),
              cli("show " + shellQuote(path) + " app.view.Window").output);

    prompts.folder = fromBytes(folder("all"));
    window->saveAllAction()->trigger();
    EXPECT_EQ(filesBelow(folder("all")), std::set<std::string>({"app/view/Window.as", "app/Alone.as", "app/Same.as",
                                                                "Main.as", "inner/Hidden.as"}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ui_TreeView, TheFilterShowsTheMatchingClassesAndTheItemsAboveThemOpened) {
    struct Row {
        QString filter;
        QStringList shown;
    };
    const Row rows[] = {
        // Any part of the name, whatever its case.
        {"ALP", {"sample.swf", "DoABC [main]", "a", "b", "Alpha"}},
        {"t", {"sample.swf", "DoABC [main]", "a", "b", "Zeta", "Delta", "Top"}},
        // Packages themselves are not matched; with a dot the qualified name is.
        {"inner", {"sample.swf"}},
        {"inner.", {"sample.swf", "DefineBinaryData [7]", "DoABC [inner]", "inner", "Hidden"}},
        {"a.b.z", {"sample.swf", "DoABC [main]", "a", "b", "Zeta"}},
        {"nothing", {"sample.swf"}},
    };
    openBytes("sample.swf", sampleSwf());
    const QStringList everything = shownTexts();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.filter.toStdString());
        typeFilter(row.filter);
        EXPECT_EQ(shownTexts(), row.shown);
        for (QTreeWidgetItem* item : shownItems()) {
            EXPECT_TRUE(item->childCount() == 0 || item->isExpanded()) << item->text(0).toStdString();
        }
        // Escape clears the field and shows everything again.
        QTest::keyClick(window->filterField(), Qt::Key_Escape);
        EXPECT_EQ(window->filterField()->text(), "");
        EXPECT_EQ(window->classTree()->filter(), "");
        EXPECT_EQ(shownTexts(), everything);
    }
}

TEST_F(ui_TreeView, TicksAndTheSelectionSurviveFiltering) {
    openBytes("sample.swf", sampleSwf());
    ASSERT_TRUE(showClass("a.Delta"));
    std::string shown = ui::editorBytes(*window->sourceEditor());
    itemAt(window->documentItem(), {"DoABC [main]", "a", "b", "Zeta"})->setCheckState(0, Qt::Checked);
    typeFilter("alpha");
    EXPECT_EQ(shownTexts(), QStringList({"sample.swf", "DoABC [main]", "a", "b", "Alpha"}));
    // Ticking a package while filtered ticks what it holds, shown or not.
    itemAt(window->documentItem(), {"DoABC [main]", "a"})->setCheckState(0, Qt::Checked);
    EXPECT_EQ(currentName(), "a.Delta");
    EXPECT_EQ(ui::editorBytes(*window->sourceEditor()), shown);

    QTest::keyClick(window->filterField(), Qt::Key_Escape);
    EXPECT_EQ(tickedTexts(window->documentItem()), QStringList({"a", "b", "Alpha", "Zeta", "Delta"}));
    EXPECT_EQ(currentName(), "a.Delta");
    EXPECT_EQ(window->classTree()->classItems(true).size(), 3);
}

TEST_F(ui_TreeView, TheFilterStaysWhenTheTreeIsBuiltAgain) {
    openBytes("two.swf", twoTagSwf());
    typeFilter("same");
    EXPECT_EQ(shownTexts(), QStringList({"two.swf", "DoABC [one]", "app", "Same", "DoABC [two]", "app", "Same"}));
    window->groupByDoAbcTagAction()->trigger();
    EXPECT_EQ(shownTexts(), QStringList({"two.swf", "app", "Same", "Same"}));
    // Clearing it shows the rest, below items that were hidden too.
    window->filterField()->clear();
    EXPECT_EQ(shownTexts(), QStringList({"two.swf", "app", "view", "Window", "Alone", "Same", "Same", "Main",
                                         "DefineBinaryData [7]", "inner", "Hidden"}));
}

// Filtering a tree of 40,000 classes (one DoABC tag each, as some compilers
// write them): every class is still reached, and the filter lists the few
// that match. Its speed is measured in bench/, not here.
TEST_F(ui_TreeView, AFilterOverManyTagsFindsTheFewThatMatch) {
    std::vector<Bytes> tags;
    const int classes = 40000;
    for (int i = 0; i < classes; ++i) {
        AbcWriter abc;
        abc.addSimpleClass("pkg" + std::to_string(i % 50), "C" + std::to_string(i));
        tags.push_back(doAbcTag("t" + std::to_string(i), abc.build()));
    }
    tags.push_back(endTag());
    openBytes("many.swf", swfFile(tags));
    window->groupByDoAbcTagAction()->trigger();
    ASSERT_EQ(window->documentItem()->childCount(), 50);
    EXPECT_EQ(window->classTree()->classItems(false).size(), classes);
    window->classTree()->setFilter(QStringLiteral("c3999"));
    // The document, pkg40 to pkg49, and C3999 and C39990 to C39999 in them.
    EXPECT_EQ(shownTexts().size(), 1 + 10 + 11);
    window->classTree()->setFilter(QString());
    EXPECT_EQ(shownTexts().size(), 1 + 50 + classes);
}

}  // namespace
}  // namespace tolvask
