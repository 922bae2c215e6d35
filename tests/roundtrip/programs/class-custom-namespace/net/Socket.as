package net {
    public class Socket {
        internals var buffer:Array = [];
        internals static var opened:int = 0;
        public var host:String;

        public function Socket(host:String) {
            this.host = host;
            internals::opened++;
        }

        internals function write(s:String):int {
            internals::buffer.push(s);
            return internals::buffer.length;
        }

        public function write(s:String):int {
            return internals::write("[" + s + "]") * 10;
        }

        internals function get size():int {
            var n:int = 0;
            for each (var s:String in internals::buffer) {
                n += s.length;
            }
            return n;
        }
    }
}
