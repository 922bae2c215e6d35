package graph {
    import data.Node;
    import data.links.Edge;
    import flash.utils.Dictionary;

    public class Graph {
        private var nodes:Dictionary = new Dictionary();
        public var size:int = 0;

        public function node(id:String):Node {
            var n:Node = nodes[id];
            if (n == null) {
                n = nodes[id] = new Node(id);
                size++;
            }
            return n;
        }

        public function cost(path:Array):int {
            var total:int = 0;
            for (var i:int = 1; i < path.length; i++) {
                for each (var e:Edge in node(path[i - 1]).out) {
                    if (e.to.id == path[i]) {
                        total += e.weight;
                    }
                }
            }
            return total;
        }
    }
}
