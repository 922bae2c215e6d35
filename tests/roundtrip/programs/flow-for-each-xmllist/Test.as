// for each and for-in over XMLList values (children, attributes, filtered lists) with break and continue.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var doc:XML = <shop>
            <item id="1" kind="fruit"><name>apple</name><qty>4</qty></item>
            <item id="2" kind="tool"><name>saw</name><qty>1</qty></item>
            <item id="3" kind="fruit"><name>plum</name><qty>0</qty></item>
            <item id="4" kind="fruit"><name>lime</name><qty>9</qty></item>
            <item id="5" kind="toy"><name>ball</name><qty>2</qty></item>
        </shop>;

        public function Test() {
            var names:Array = [];
            for each (var it:XML in doc.item) {
                if (it.@kind != "fruit") continue;
                if (int(it.qty) == 0) continue;
                names.push(it.name.toString());
            }
            trace("fruit " + names.join(","));
            var total:int = 0;
            for each (var q:XML in doc.item.qty) {
                total += int(q);
                if (total > 10) break;
            }
            trace("total " + total);
            var ids:String = "";
            for each (var a:XML in doc.item.@id) ids += a;
            trace("ids " + ids);
            var positions:Array = [];
            var list:XMLList = doc.item.(@kind == "fruit");
            for (var i:String in list) {
                positions.push(i + "=" + list[i].@id);
            }
            trace("positions " + positions.join(" "));
            var firstToy:String = findKind("toy") + " " + findKind("car");
            trace(firstToy);
            var attrs:Array = [];
            for each (var at:XML in doc.item[1].attributes()) attrs.push(at.name() + ":" + at);
            attrs.sort();
            trace("attrs " + attrs.join(","));
        }

        private function findKind(k:String):String {
            for each (var x:XML in doc.children()) {
                if (x.@kind == k) return x.name;
            }
            return "none";
        }
    }
}
