#include "export/class_tree.h"

#include <algorithm>
#include <map>
#include <utility>

#include "abc/abc_file.h"
#include "emitter/namespace_words.h"
#include "names/multiname_text.h"
#include "names/script_definitions.h"
#include "swf/swf_document.h"

namespace tolvask {
namespace {

// Collects the classes of one DoABC tag by package before the items are made,
// so that a tag with many classes is listed in n log n. The groups are kept
// flat, by index, and walked with explicit stacks: nothing here recurses on
// the depth of a package.
class PackageGroups {
public:
    PackageGroups() : groups_(1) {}

    void add(std::string_view package, std::unique_ptr<ClassTreeNode> item) {
        std::size_t group = 0;
        for (std::size_t depth = 1; !package.empty(); ++depth) {
            std::size_t dot = depth == kMaxPackageDepth ? std::string_view::npos : package.find('.');
            std::string segment(package.substr(0, dot));
            package = dot == std::string_view::npos ? std::string_view() : package.substr(dot + 1);
            auto [found, isNew] = groups_[group].packages.try_emplace(std::move(segment), groups_.size());
            if (isNew) {
                groups_.emplace_back();
            }
            group = found->second;
        }
        groups_[group].classes.push_back(std::move(item));
    }

    void moveInto(ClassTreeNode& top) {
        std::vector<std::pair<std::size_t, ClassTreeNode*>> pending{{0, &top}};
        while (!pending.empty()) {
            auto [index, parent] = pending.back();
            pending.pop_back();
            Group& group = groups_[index];
            for (const auto& [segment, child] : group.packages) {
                auto package = std::make_unique<ClassTreeNode>();
                package->kind = ClassTreeNode::Kind::Package;
                package->text = segment;
                pending.emplace_back(child, package.get());
                parent->children.push_back(std::move(package));
            }
            std::stable_sort(group.classes.begin(), group.classes.end(),
                             [](const auto& a, const auto& b) { return a->text < b->text; });
            for (auto& item : group.classes) {
                parent->children.push_back(std::move(item));
            }
        }
    }

private:
    struct Group {
        std::map<std::string, std::size_t> packages;  // segment -> index of its group
        std::vector<std::unique_ptr<ClassTreeNode>> classes;
    };
    std::vector<Group> groups_;
};

ClassTreeNode::Kind definitionKind(const TraitsInfo& trait) {
    switch (trait.baseKind()) {
    case TraitKind::Class: return ClassTreeNode::Kind::Class;
    case TraitKind::Slot: return ClassTreeNode::Kind::Variable;
    case TraitKind::Const:
        return declaresNamespace(static_cast<const TraitSlotInfo&>(trait)) ? ClassTreeNode::Kind::Namespace
                                                                            : ClassTreeNode::Kind::Constant;
    default: return ClassTreeNode::Kind::Function;
    }
}

// Adds the definitions of one DoABC tag to the packages they belong to.
void addDefinitions(AbcFile& abc, PackageGroups& groups) {
    for (const ScriptInfo& script : abc.scripts) {
        ScriptDefinitions definitions = scriptDefinitions(abc, script);
        std::vector<std::pair<TraitsInfo*, TraitsInfo*>> items;  // definition, file
        for (TraitsInfo* trait : definitions.listed) {
            items.emplace_back(trait, trait);
        }
        for (TraitsInfo* trait : definitions.filePrivate) {
            if (trait->baseKind() == TraitKind::Class) {
                items.emplace_back(trait, definitions.holder);
            }
        }
        for (auto [trait, file] : items) {
            auto leaf = std::make_unique<ClassTreeNode>();
            leaf->kind = definitionKind(*trait);
            leaf->abc = &abc;
            leaf->definition = trait;
            leaf->file = file;
            if (leaf->kind == ClassTreeNode::Kind::Class) {
                leaf->classTrait = static_cast<TraitClassInfo*>(trait);
            }
            MultinameText name = definitionName(abc, *trait);
            if (file != trait && name.namespaceText.find(".as$") != std::string::npos) {
                // A private namespace named after its file ("Test.as$1") is
                // no package: listed in the package of the file that holds it.
                name.namespaceText = definitionName(abc, *file).namespaceText;
            }
            leaf->text = name.nameText;
            leaf->packageName = name.namespaceText;
            leaf->qualifiedName =
                name.namespaceText.empty() ? name.nameText : name.namespaceText + "." + name.nameText;
            groups.add(name.namespaceText, std::move(leaf));
        }
    }
}

std::unique_ptr<ClassTreeNode> doAbcItem(AbcFile& abc) {
    auto item = std::make_unique<ClassTreeNode>();
    item->kind = ClassTreeNode::Kind::DoAbc;
    item->text = "DoABC [" + abc.tagName + "]";
    PackageGroups groups;
    addDefinitions(abc, groups);
    groups.moveInto(*item);
    return item;
}

}  // namespace

ClassTreeNode::~ClassTreeNode() {
    // Each item taken from the stack has its children moved out first, so
    // that its own destructor finds none.
    std::vector<std::unique_ptr<ClassTreeNode>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<ClassTreeNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->children) {
            pending.push_back(std::move(child));
        }
        node->children.clear();
    }
}

std::unique_ptr<ClassTreeNode> buildClassTree(SwfDocument& document, ClassTreeLayout layout) {
    auto root = std::make_unique<ClassTreeNode>();
    // Nested documents are filled in from a stack: a chain of files hidden in
    // files is as deep as the file makes it.
    std::vector<std::pair<SwfDocument*, ClassTreeNode*>> pending{{&document, root.get()}};
    while (!pending.empty()) {
        auto [each, item] = pending.back();
        pending.pop_back();
        item->kind = ClassTreeNode::Kind::Document;
        item->text = lastPathComponent(each->displayName);
        item->document = each;
        if (layout == ClassTreeLayout::Merged) {
            // The tags are added in the order of the file and each group is
            // sorted stably: equal names keep the order of their tags.
            PackageGroups groups;
            for (auto& abc : each->swfFile->abcFiles) {
                addDefinitions(*abc, groups);
            }
            groups.moveInto(*item);
        } else {
            for (auto& abc : each->swfFile->abcFiles) {
                item->children.push_back(doAbcItem(*abc));
            }
        }
        for (auto& nested : each->swfFile->nestedDocuments) {
            auto child = std::make_unique<ClassTreeNode>();
            pending.emplace_back(nested.get(), child.get());
            item->children.push_back(std::move(child));
        }
    }
    return root;
}

}  // namespace tolvask
