// Namespaces declared at package level (with and without a URI, and at script level after the package block) qualifying same-named members.
package {
    import flash.display.Sprite;
    import api.Service;
    import api.v1;
    import api.v2;

    public class Test extends Sprite {
        public function Test() {
            var s:Service = new Service();
            trace("direct", s.v1::fetch(1), s.v2::fetch(2));
            trace("limits", s.v1::limit, s.v2::limit);
            s.v2::limit += 5;
            s.v1::limit++;
            trace("after update", s.v1::limit, s.v2::limit);
            trace("runtime ns", s.fetchWith(v1, 3), s.fetchWith(v2, 4));
            trace("all", s.fetchAll(5).join(" "));
            trace("uri", v1.uri, v2.uri == v1.uri, Namespace(v1) == new Namespace("urn:api:v1"));
            var picked:Namespace = s.v1::limit > 10 ? v2 : v1;
            trace("picked", s.picked::fetch(6));
            var h:Helper = new Helper();
            trace("script ns", h.local::tag(), h.tag(), h.both());
            trace("local uri", local.uri);
        }
    }
}

namespace local = "urn:test:local";

class Helper {
    local function tag():String {
        return "local tag";
    }

    public function tag():String {
        return "public tag";
    }

    public function both():String {
        use namespace local;
        return local::tag() + "+" + public::tag();
    }
}
