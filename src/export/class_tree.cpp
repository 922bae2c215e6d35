#include "export/class_tree.h"

#include <algorithm>
#include <map>

#include "abc/abc_file.h"
#include "names/multiname_text.h"
#include "swf/swf_document.h"

namespace tolvask {
namespace {

// Collects the classes of one DoABC tag by package before the items are made,
// so that a tag with many classes is listed in n log n.
struct PackageGroup {
    std::map<std::string, PackageGroup> packages;
    std::vector<std::unique_ptr<ClassTreeNode>> classes;

    void add(std::string_view packageRest, std::unique_ptr<ClassTreeNode> item) {
        if (packageRest.empty()) {
            classes.push_back(std::move(item));
            return;
        }
        std::size_t dot = packageRest.find('.');
        std::string segment(packageRest.substr(0, dot));
        std::string_view rest = dot == std::string_view::npos ? std::string_view() : packageRest.substr(dot + 1);
        packages[segment].add(rest, std::move(item));
    }

    void moveInto(ClassTreeNode& parent) {
        for (auto& [segment, group] : packages) {
            auto package = std::make_unique<ClassTreeNode>();
            package->kind = ClassTreeNode::Kind::Package;
            package->text = segment;
            group.moveInto(*package);
            parent.children.push_back(std::move(package));
        }
        std::stable_sort(classes.begin(), classes.end(),
                         [](const auto& a, const auto& b) { return a->text < b->text; });
        for (auto& item : classes) {
            parent.children.push_back(std::move(item));
        }
    }
};

std::unique_ptr<ClassTreeNode> doAbcItem(AbcFile& abc) {
    auto item = std::make_unique<ClassTreeNode>();
    item->kind = ClassTreeNode::Kind::DoAbc;
    item->text = "DoABC [" + abc.tagName + "]";
    PackageGroup top;
    for (const ScriptInfo& script : abc.scripts) {
        for (const auto& trait : script.traits) {
            if (trait->baseKind() != TraitKind::Class) {
                continue;
            }
            auto* classTrait = static_cast<TraitClassInfo*>(trait.get());
            const InstanceInfo* instance = abc.instanceAt(classTrait->classi);
            MultinameText name;
            if (instance) {
                name = multinameText(abc, instance->name);
            }
            auto leaf = std::make_unique<ClassTreeNode>();
            leaf->kind = ClassTreeNode::Kind::Class;
            leaf->text = name.nameText;
            leaf->classTrait = classTrait;
            leaf->packageName = name.namespaceText;
            leaf->qualifiedName =
                name.namespaceText.empty() ? name.nameText : name.namespaceText + "." + name.nameText;
            top.add(name.namespaceText, std::move(leaf));
        }
    }
    top.moveInto(*item);
    return item;
}

}  // namespace

std::unique_ptr<ClassTreeNode> buildClassTree(SwfDocument& document) {
    auto item = std::make_unique<ClassTreeNode>();
    item->kind = ClassTreeNode::Kind::Document;
    item->text = lastPathComponent(document.displayName);
    item->document = &document;
    for (auto& abc : document.swfFile->abcFiles) {
        item->children.push_back(doAbcItem(*abc));
    }
    for (auto& nested : document.swfFile->nestedDocuments) {
        item->children.push_back(buildClassTree(*nested));
    }
    return item;
}

}  // namespace tolvask
