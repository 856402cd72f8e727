.pragma library

// Every item below root (depth first, in child order) for which accept(item) holds.
function findAll(root, accept) {
    var found = [];
    function walk(item) {
        for (var i = 0; i < item.children.length; ++i) {
            var child = item.children[i];
            if (accept(child))
                found.push(child);
            walk(child);
        }
    }
    walk(root);
    return found;
}

function findFirst(root, accept) {
    var all = findAll(root, accept);
    return all.length > 0 ? all[0] : null;
}
