package data.links {
    import data.Node;

    public class Edge {
        public var from:Node;
        public var to:Node;
        public var weight:int;

        public function Edge(from:Node, to:Node, weight:int) {
            this.from = from;
            this.to = to;
            this.weight = weight;
        }

        public function toString():String {
            return from.id + "->" + to.id + "(" + weight + ")";
        }
    }
}
