package data {
    import data.links.Edge;

    public class Node {
        public var id:String;
        public var out:Vector.<Edge> = new Vector.<Edge>();

        public function Node(id:String) {
            this.id = id;
        }

        public function link(to:Node, weight:int):Edge {
            var e:Edge = new Edge(this, to, weight);
            out.push(e);
            return e;
        }
    }
}
