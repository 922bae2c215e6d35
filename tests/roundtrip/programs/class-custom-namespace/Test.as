// A custom namespace declared in its own file, members qualified with it, reached with ns::member and `use namespace`.
package {
    import flash.display.Sprite;
    import net.Socket;
    import net.internals;

    public class Test extends Sprite {
        private namespace debugging;

        debugging function info():String {
            return "debug info";
        }

        public function info():String {
            return "public info";
        }

        public function Test() {
            var s:Socket = new Socket("a.local");
            trace("public write", s.write("hi"));
            trace("ns write", s.internals::write("raw"));
            trace("buffer", s.internals::buffer.join(","), s.internals::size);
            trace("static", Socket.internals::opened);
            new Socket("b.local");
            trace("static after", Socket.internals::opened);
            trace("info", info(), debugging::info(), this.debugging::info());
            var ns:Namespace = internals;
            trace("ns value", ns.uri, s.ns::size);
            useNs(s);
        }

        private function useNs(s:Socket):void {
            use namespace internals;
            trace("own", buffer);
            s.buffer.push("zz");
            trace("use namespace", s.buffer.length, s.size, Socket.opened);
        }

        private function get buffer():String {
            return "own";
        }
    }
}
