// The in and delete operators on objects, arrays, dictionaries, class instances and XML, as values and conditions.
package {
    import flash.display.Sprite;
    import flash.utils.Dictionary;

    public class Test extends Sprite {
        public var field:int = 1;

        public function Test() {
            var o:Object = {a: 1, b: null, c: undefined};
            trace("in object", "a" in o, "b" in o, "c" in o, "d" in o, "toString" in o);
            var removed:Boolean = delete o.a;
            trace("delete", removed, "a" in o, o.a, delete o.zzz, delete o["b"], keys(o));
            var arr:Array = [10, 20, 30];
            trace("in array", 0 in arr, 3 in arr, "1" in arr, "length" in arr);
            delete arr[1];
            trace("array hole", arr.length, 1 in arr, arr[1], arr);
            var dict:Dictionary = new Dictionary();
            var key:Object = {};
            dict[key] = "obj";
            dict["s"] = 2;
            trace("dictionary", key in dict, "s" in dict, {} in dict);
            delete dict[key];
            trace("dictionary after", key in dict, "s" in dict);
            trace("instance", "field" in this, "missing" in this, "graphics" in this);
            var dyn:Dyn = new Dyn();
            dyn.extra = 5;
            trace("dynamic", "extra" in dyn, "fixed" in dyn, delete dyn.extra, "extra" in dyn, delete dyn.fixed, dyn.fixed);
            var cache:Object = {};
            var wanted:Array = ["x", "y", "x", "z", "y"];
            var misses:int = 0;
            for each (var w:String in wanted) {
                if (!(w in cache)) {
                    misses++;
                    cache[w] = misses;
                }
            }
            trace("cache", misses, keys(cache));
            for (var k:String in cache) {
                if (cache[k] % 2 == 1) delete cache[k];
            }
            trace("cache pruned", keys(cache));
            var x:XML = <item id="3"><name>n</name></item>;
            trace("xml", "name" in x, delete x.@id, x.toXMLString());
        }

        private function keys(o:Object):String {
            var r:Array = [];
            for (var k:String in o) r.push(k + "=" + o[k]);
            return r.sort().join(",");
        }
    }
}

dynamic class Dyn {
    public var fixed:String = "f";
}
