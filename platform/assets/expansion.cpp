/*
 * Turns a description read from content into a plain one by pulling in the files it uses.
 * Expander::File reads a file, puts the arguments into its parameters and passes it to
 * Description; Description takes 'use' and 'with' out and goes back to File for the used template.
 * What the user of a template wrote is then laid over the result: by Merge for an asset, by
 * Override for a tree. The recursion shares only the stack of open paths.
 */
#include "platform/assets/expansion.h"

#include "platform/assets/content.h"
#include "platform/base/text.h"

namespace Engine {
namespace {

// True for a whole '$name' whose parameter is null, so a parameter declared without a value drops
// the members that use it. An undeclared name is not left out.
bool IsLeftOut(const Data& value, const Data& parameters) {
    if (!value.IsScalar() || !value.Text().starts_with('$')) return false;
    const Data* given = parameters.Find(std::string_view(value.Text()).substr(1));
    return given && given->IsNull();
}

void Substitute(Data& value, const Data& parameters) {
    if (value.IsMap() || value.IsList()) {
        std::erase_if(value.Contents(), [&](const Data& inner) { return IsLeftOut(inner, parameters); });
        for (Data& inner : value.Contents()) {
            const bool whole = inner.IsScalar() && inner.Text().starts_with('$');
            const Data* given = whole ? parameters.Find(std::string_view(inner.Text()).substr(1)) : nullptr;
            // In a map the value goes in through Set under the old key; plain assignment would
            // bring the parameter's key along and rename the member.
            if (!given)
                Substitute(inner, parameters);
            else if (value.IsMap())
                value.Set(inner.Key(), *given);
            else
                inner = *given;
        }
    } else if (Contains(value.Text(), "${")) {
        std::string text = value.Text();
        for (const Data& parameter : parameters.Members()) {
            const std::string hole = "${" + parameter.Key() + "}";
            // With name = Door, '${name}_left' becomes 'Door_left'. The parameter's Text is read
            // only when the hole occurs, so a list parameter does not disturb a text that never
            // mentions it.
            if (Contains(text, hole)) text = ReplaceAll(text, hole, parameter.Text());
        }
        value = value.WithText(text);
    }
}

bool IsNamed(const Data& node, std::string_view name) { return node.Find("name") && node.Get("name").Text() == name; }

// Breadth first, as Node::Find searches the finished tree.
Data* FindDescribed(Data& node, std::string_view path, Data** siblings = nullptr) {
    // For 'a/b' the nodes named a are tried in turn, and b may lie at any depth below. The node
    // that the search starts from is not matched itself.
    const size_t slash = path.find('/');
    std::vector<Data*> queue{&node};
    for (size_t index = 0; index < queue.size(); ++index) {
        Data* const children = queue[index]->Find("children");
        if (!children) continue;
        for (Data& child : children->Contents()) {
            queue.push_back(&child);
            if (!IsNamed(child, path.substr(0, slash))) continue;
            // A nested search overwrites this with the deeper list, so it ends as the list that
            // holds the final match.
            if (siblings) *siblings = children;
            if (Data* found = slash == path.npos ? &child : FindDescribed(child, path.substr(slash + 1), siblings))
                return found;
        }
    }
    return nullptr;
}

Data& Descendant(Data& node, const Data& name, Data** siblings = nullptr) {
    Data* found = FindDescribed(node, name.Text(), siblings);
    if (!found) name.Fail("the used template has no node '" + name.Text() + "'");
    return *found;
}

std::string UsedPath(const Data& use) {
    if (use.Text().starts_with('/') && Content::Exists(use.Text())) return use.Text().substr(1);
    std::string folder = ReplaceAll(use.File(), "content/", "");
    // From views/menu/main the folders tried are views/menu/, views/ and then the content root, so
    // the nearest file wins. Searching from size - 2 steps over the trailing slash.
    while (!folder.empty()) {
        const size_t slash = folder.rfind('/', folder.size() - 2);
        folder.resize(slash == folder.npos || folder.size() < 2 ? 0 : slash + 1);
        if (Content::Exists(folder + use.Text())) return folder + use.Text();
    }
    use.Fail("there is no file '" + use.Text() + "' to use");
}

class Expander {
public:
    Data File(const std::string& path, const Data& arguments, bool isAsset) {
        Data file = Content::ReadData(path);
        // Called for its check alone: a file that is no map fails here.
        file.Members();
        Data parameters = file.Take("params");
        for (const Data& argument : arguments.Members()) {
            if (!parameters.Find(argument.Key())) argument.Fail(path + " has no parameter '" + argument.Key() + "'");
            parameters.Set(argument.Key(), argument);
        }
        if (!parameters.IsNull()) Substitute(file, parameters);

        _open.push_back(path);
        Data expanded = Description(file, isAsset);
        _open.pop_back();
        // Done after the expansion, so the file's name replaces one inherited from a used
        // template: views/menu/main gives 'main'.
        if (!isAsset && !expanded.Find("type") && !file.Find("name")) {
            expanded.Set("name", file.WithText(path.substr(path.rfind('/') + 1)));
        }
        return expanded;
    }

    Data Description(Data own, bool isAsset) {
        isAsset = isAsset || own.Find("type");
        const Data use = own.Take("use"), arguments = own.Take("with");
        if (use.IsNull() && !arguments.IsNull()) arguments.Fail("'with' needs a 'use'");
        if (use.IsNull() && isAsset) return own;

        Data result = use.IsNull() ? Emptied(own) : Used(use, arguments, isAsset);
        if (isAsset || result.Find("type"))
            result.Merge(own);
        else
            Override(result, std::move(own));
        return result;
    }

private:
    // An empty map that stands where the description does.
    static Data Emptied(Data& description) {
        description.Members();
        // The members step aside so that the copy below takes the place and kind without the whole
        // subtree.
        std::vector<Data> members = std::exchange(description.Contents(), {});
        Data empty = description;
        description.Contents() = std::move(members);
        return empty;
    }

    Data Used(const Data& use, const Data& arguments, bool isAsset) {
        const std::string path = UsedPath(use);
        // If a uses b and b uses a, the stack is a, b when a comes up again, and the message reads
        // a -> b -> a.
        if (std::ranges::count(_open, path) > 0)
            use.Fail("these files use each other: " + Join(_open, " -> ") + " -> " + path);
        return File(path, arguments, isAsset);
    }

    void Override(Data& node, Data overrides) {
        // Taken out so that the final Merge sees plain members only. The order counts: 'set' no
        // longer finds what 'without' removed, and does not reach the children added after it.
        const Data without = overrides.Take("without"), set = overrides.Take("set");
        Data children = overrides.Take("children");

        for (const Data& name : without.Items()) Drop(node, name);
        for (const Data& inner : set.Members()) Override(Descendant(node, inner.KeyData()), inner);
        children.Items();
        for (Data& child : children.Contents()) AddChild(node, Description(std::move(child), false));

        // A component named without fields only asks to be there.
        std::erase_if(overrides.Contents(),
                      [&](const Data& member) { return member.IsNull() && node.Find(member.Key()); });
        // A null member would overwrite the template's fields, hence the erasing; one that the
        // node lacks still goes in.
        node.Merge(overrides);
    }

    static void Drop(Data& node, const Data& name) {
        if (node.Find(name.Text())) {
            node.Take(name.Text());
            return;
        }
        Data* siblings = nullptr;
        const Data& child = Descendant(node, name, &siblings);
        siblings->Contents().erase(siblings->Contents().begin() + (&child - siblings->Contents().data()));
    }

    static void AddChild(Data& node, Data child) {
        const Data* slot = node.Find("slot");
        Data& parent = slot ? Descendant(node, *slot) : node;
        if (!parent.Find("children")) parent.Set("children", {});
        parent.Find("children")->Append(std::move(child));
    }

    // Paths being expanded, outermost first.
    std::vector<std::string> _open;
};

}

Data ExpandFile(const std::string& path) { return Expander().File(path, {}, false); }

Data ExpandAsset(const Data& description) { return Expander().Description(description, true); }

}
