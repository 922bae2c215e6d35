package api {
    public class Service {
        v1 var limit:int = 10;
        v2 var limit:int = 50;

        v1 function fetch(id:int):String {
            return "v1:" + id;
        }

        v2 function fetch(id:int):String {
            return "v2:" + id + ":" + v2::limit;
        }

        public function fetchWith(ns:Namespace, id:int):String {
            return this.ns::fetch(id);
        }

        public function fetchAll(id:int):Array {
            return [v1::fetch(id), v2::fetch(id)];
        }
    }
}
