// throw of values that are not Errors (String, int, Number, Object, Array, Boolean) and how typed catches pick them.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var values:Array = ["text", 42, 2.5, {code: 7}, [1, 2], true, 4294967295, -0];
            for (var i:int = 0; i < values.length; i++) {
                trace(i + " " + sort(values[i]));
            }
            var status:Object = tryParse("12");
            var status2:Object = tryParse("abc");
            trace(status.ok + " " + status.value + " / " + status2.ok + " " + status2.value);
            try {
                throwCode(404);
            } catch (code:int) {
                trace("int code " + (code + 1));
            } catch (other:*) {
                trace("other " + other);
            }
            try {
                throwCode(-1);
            } catch (s:String) {
                trace("string " + s.length);
            }
        }

        private function sort(v:*):String {
            try {
                throw v;
            } catch (s:String) {
                return "String:" + s;
            } catch (n:int) {
                return "int:" + n;
            } catch (d:Number) {
                return "Number:" + d;
            } catch (a:Array) {
                return "Array:" + a.length;
            } catch (b:Boolean) {
                return "Boolean:" + b;
            } catch (o:Object) {
                return "Object:" + o.code;
            }
            return "none";
        }

        private function tryParse(s:String):Object {
            try {
                var n:Number = parseInt(s);
                if (isNaN(n)) throw {reason: "nan", input: s};
                return {ok: true, value: n};
            } catch (e:*) {
                return {ok: false, value: e.reason + ":" + e.input};
            }
            return null;
        }

        private function throwCode(c:int):void {
            if (c < 0) throw "negative";
            throw c;
        }
    }
}
