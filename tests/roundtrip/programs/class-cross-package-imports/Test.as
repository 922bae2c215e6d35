// Classes in several packages importing each other in a cycle, and two classes of the same name in different packages used by full name.
package {
    import flash.display.Sprite;
    import data.Node;
    import data.links.Edge;
    import graph.Graph;
    import data.Item;
    import store.Item;

    public class Test extends Sprite {
        public function Test() {
            var g:Graph = new Graph();
            var e1:Edge = g.node("a").link(g.node("b"), 3);
            g.node("b").link(g.node("c"), 4);
            g.node("a").link(g.node("c"), 10);
            trace("edges", e1, g.node("a").out.join(" "));
            trace("size", g.size, "cost", g.cost(["a", "b", "c"]), g.cost(["a", "c"]));
            var n:Node = e1.to;
            trace("back", n.id, n.out[0].to.id, n.out[0].from === n);
            var i1:data.Item = new data.Item();
            var i2:store.Item = new store.Item();
            trace("same name", i1.kind(), i2.kind());
            var both:Array = [i1, i2];
            for each (var o:Object in both) {
                trace(o is data.Item, o is store.Item, o.kind());
            }
        }
    }
}
