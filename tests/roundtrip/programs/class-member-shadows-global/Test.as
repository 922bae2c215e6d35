// Members named like globals (trace, length, parseInt, escape) and parameters named like fields, which only `this.` tells apart.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var log:Logger = new Logger();
            log.trace("one");
            log.trace("two", 2);
            log.run();
            trace("logger lines", log.lines.join(" | "));
            trace("logger length", log.length, log.lines.length);
            var q:Queue = new Queue(3);
            q.add(5);
            q.add(6);
            trace("queue", q.length, q.size(4), q.parseInt("12"), parseInt("12"));
            trace("escape", q.escape("a b"), escape("a b"));
            var length:int = 7;
            trace("local length", length, q.length, "abc".length);
        }
    }
}

class Logger {
    public var lines:Array = [];
    public var length:int = 0;

    public function trace(msg:String, level:int = 1):void {
        length++;
        lines.push(level + ":" + msg);
    }

    public function run():void {
        trace("from run");
        this.trace("via this", 3);
        var f:Function = trace;
        f("via closure");
    }
}

class Queue {
    private var items:Array = [];
    public var length:uint;
    private var capacity:int;

    public function Queue(capacity:int) {
        this.capacity = capacity;
        length = 0;
    }

    public function add(item:int):void {
        var length:int = items.push(item * 10);
        this.length = length + capacity;
    }

    public function size(capacity:int):int {
        return capacity * 100 + this.capacity * 10 + items.length;
    }

    public function parseInt(s:String):int {
        return int(s) * -1;
    }

    public function escape(s:String):String {
        return "<" + s + ">" + length;
    }
}
