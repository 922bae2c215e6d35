// A dynamic class gaining, reading, enumerating and deleting added properties next to its declared ones, including added function properties.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var r:Record = new Record("r1");
            r.color = "red";
            r["size"] = 3;
            r.size += 4;
            r.count++;
            trace("added", r.color, r.size, r.count, r.id);
            trace("keys", keysOf(r));
            r.greet = function (who:String):String {
                return this.id + " greets " + who;
            };
            trace("call added", r.greet("bob"));
            trace("has", r.hasOwnProperty("color"), r.hasOwnProperty("id"), "missing" in r, r.missing);
            delete r.color;
            trace("after delete", keysOf(r), r.color === undefined);
            var name:String;
            for (var i:int = 0; i < 3; i++) {
                name = "f" + i;
                r[name] = i * i;
            }
            trace("loop added", r.f0, r.f1, r.f2, keysOf(r));
            trace("declared", r.describe());
            r.setPropertyIsEnumerable("f1", false);
            trace("non-enumerable", keysOf(r), r.f1);
            var plain:Plain = new Plain();
            try {
                Object(plain).extra = 1;
                trace("sealed accepted");
            } catch (e:ReferenceError) {
                trace("sealed", e.errorID);
            }
        }

        private function keysOf(o:Object):String {
            var keys:Array = [];
            for (var k:String in o) {
                if (!(o[k] is Function)) {
                    keys.push(k + "=" + o[k]);
                }
            }
            return keys.sort().join(",");
        }
    }
}

dynamic class Record {
    public var id:String;

    public function Record(id:String) {
        this.id = id;
        this.count = 10;
    }

    public function describe():String {
        return id + " size " + this.size + " count " + this["count"];
    }
}

class Plain {
    public var x:int = 1;
}
